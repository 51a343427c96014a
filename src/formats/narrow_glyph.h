// The PC characters on a terminal whose character set is not Unicode.
#pragma once

#include <cstdint>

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

} // namespace zorbix
