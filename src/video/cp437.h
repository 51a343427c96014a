// The one place where screen bytes meet Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorbix {

char32_t Cp437ToUnicode(uint8_t code);
// The CP437 code of a typed character; none for control glyphs and characters CP437 lacks.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);
std::string Cp437ToUtf8(uint8_t code);

// How a character shows where the terminal's character set is not Unicode and the locale
// has no character of its own for it: a letter of the terminal's line-drawing set (the
// VT100 names of terminfo's acsc: 'q' a horizontal line, 'x' a vertical one, 'l' 'k' 'm'
// 'j' the corners, 't' 'u' 'w' 'v' 'n' the tees and the cross, '0' a block, 'a' a shade,
// '+' ',' '-' '.' the arrows), or else a readable ASCII stand-in. Double lines become single.
struct NarrowGlyph {
    char acs = 0; // 0: none
    char stand_in = '?';
};
NarrowGlyph NarrowGlyphOf(uint8_t code);

} // namespace zorbix
