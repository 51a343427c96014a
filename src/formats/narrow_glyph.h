// The PC characters on a terminal whose character set is not Unicode.
#pragma once

#include <cstdint>
#include <optional>

namespace zorbix {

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

// The PC character that a character outside the PC's set looks most like, for pictures
// read with look-alikes: box pieces by their arms (heavy, dashed, rounded and half lines as
// the PC's single lines), block elements by the half or the whole they fill most, full-width
// letters as themselves; any other character the stand-in of one without a look-alike.
// None for a character that takes no cell of its own (a combining or zero-width mark).
std::optional<uint8_t> LookAlikeCp437(char32_t cp);

} // namespace zorbix
