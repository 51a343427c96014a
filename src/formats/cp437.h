// The one place where screen bytes meet Unicode: the PC character set (code page 437) as
// the PC shows it, and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorbix {

char32_t Cp437ToUnicode(uint8_t code);
// The CP437 code of a typed character; none for control glyphs and characters CP437 lacks.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);
std::string Cp437ToUtf8(uint8_t code);
// The PC byte of a character of a picture: the inverse of the table with the glyphs of the
// control codes (1-31, 127) included, U+0020 for 32 and the no-break space for 255. None
// for a character the PC lacks.
std::optional<uint8_t> GlyphToCp437(char32_t cp);

} // namespace zorbix
