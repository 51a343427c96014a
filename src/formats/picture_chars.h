// What the readers of pictures share: which encoding a file is in, and its characters as
// PC codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/picture_reader.h"

namespace zorbix {

// Whether `bytes` are UTF-8 throughout and hold at least one character of two or more bytes
// (text of ASCII alone reads the same either way).
bool HoldsUtf8(std::string_view bytes);
// `asked`, or else UTF-8 when the bytes hold it, else the PC's bytes.
PictureEncoding EncodingOf(PictureEncoding asked, std::string_view bytes);

// The PC code of a character, none for a mark that takes no cell; or why it cannot be read.
struct PcCode {
    std::optional<uint8_t> code;
    std::string fault; // empty when the character can be read
};

// The PC codes of characters outside ASCII, and how many became look-alikes.
class PcCharacters {
  public:
    explicit PcCharacters(bool approximate) : approximate_(approximate) {}
    // The PC code of `cp` (U+0080 and above). Without look-alikes, a character the PC lacks
    // is a fault.
    PcCode Of(char32_t cp);
    // The note that counts the look-alikes; "" when there were none.
    std::string Note() const;

  private:
    bool approximate_;
    int look_alikes_ = 0;
};

// "U+20AC"
std::string CodePointName(char32_t cp);

} // namespace zorbix
