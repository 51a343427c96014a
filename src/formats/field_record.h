// The 135-byte field record of a RecField database, and the decimal text of its positions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/text.h"

namespace zorbix {

constexpr int kFieldRecordLength = 135;

// Offsets and widths of the record's fields.
struct FieldSlot {
    int offset, width;
};
constexpr FieldSlot kStatus{0, 1}, kFieldName{4, 16}, kFieldType{20, 1}, kFieldCase{21, 1},
    kFieldKey{22, 1}, kNumberDec{23, 2}, kFieldLength{25, 2}, kFieldFormat{27, 50}, kRowPos{77, 2},
    kColPos{79, 2}, kProgramName{81, 8}, kComment{89, 30}, kRecordNumber{119, 2},
    kReserved{121, 14};

// The value of decimal text as the family reads it: blanks are skipped, then an optional
// sign and digits; anything else ends the number. "5 ", " 5" and "05" are 5; blanks are 0.
int DecimalValue(std::string_view text);
// n's digits, left-justified and blank-padded to `width` ("5 ", "12").
std::string DecimalText(int n, int width);

class FieldRecord {
  public:
    FieldRecord() : bytes_(kFieldRecordLength, '\0') {}
    explicit FieldRecord(std::string bytes); // cut or padded with zero bytes to 135

    const std::string& Bytes() const { return bytes_; }
    std::string Get(FieldSlot slot) const { return bytes_.substr(slot.offset, slot.width); }
    // Stores text left-justified, blank-padded, cut on the right.
    void Set(FieldSlot slot, std::string_view text);

    bool InUse() const { return bytes_[0] == 'U'; }
    std::string Name() const { return Get(kFieldName); }
    std::string Format() const { return Get(kFieldFormat); }
    int RowPos() const { return DecimalValue(Get(kRowPos)); }
    int ColPos() const { return DecimalValue(Get(kColPos)); }
    void SetPosition(int row, int col);
    int16_t RecordNumber() const;
    void SetRecordNumber(int16_t n);
    // Placeholder width: the format without its trailing blanks.
    int PlaceholderWidth() const;
    // Map width: the format without leading and trailing blanks.
    int MapWidth() const;

  private:
    std::string bytes_;
};

} // namespace zorbix
