#include "formats/narrow_glyph.h"

#include <gtest/gtest.h>

namespace zorbix {
namespace {

// Without Unicode the boxes are the terminal's line drawing (double lines as single ones),
// and everything else an ASCII look-alike.
TEST(NarrowGlyph, LineDrawingOrAsciiStandIns)
{
    struct Case {
        int code;
        char acs, stand_in;
    };
    const Case cases[] = {
        {'A', 0, 'A'},    {0, 0, ' '},      {255, 0, ' '},    {179, 'x', '|'},  {186, 'x', '|'},
        {196, 'q', '-'},  {205, 'q', '-'},  {218, 'l', '+'},  {201, 'l', '+'},  {213, 'l', '+'},
        {191, 'k', '+'},  {187, 'k', '+'},  {192, 'm', '+'},  {200, 'm', '+'},  {217, 'j', '+'},
        {188, 'j', '+'},  {195, 't', '+'},  {204, 't', '+'},  {180, 'u', '+'},  {185, 'u', '+'},
        {194, 'w', '+'},  {203, 'w', '+'},  {193, 'v', '+'},  {202, 'v', '+'},  {197, 'n', '+'},
        {206, 'n', '+'},  {216, 'n', '+'},  {176, 'a', '#'},  {178, 'a', '#'},  {219, '0', '#'},
        {223, '0', '#'},  {24, '-', '^'},   {25, '.', 'v'},   {26, '+', '>'},   {27, ',', '<'},
        {130, 0, 'e'},    {154, 0, 'U'},    {156, '}', 'L'},  {1, 0, 'o'},      {127, 0, '^'},
        {248, 'f', 'o'},  {224, 0, 'a'},    {254, 0, '#'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const NarrowGlyph g = NarrowGlyphOf(static_cast<uint8_t>(c.code));
        EXPECT_EQ(g.acs, c.acs);
        EXPECT_EQ(g.stand_in, c.stand_in);
    }
    for (int code = 0; code < 256; ++code) { // nothing shows as something unreadable
        const NarrowGlyph g = NarrowGlyphOf(static_cast<uint8_t>(code));
        // 32 to 126 is printable ASCII, so control codes and bytes above 127 must be mapped too.
        EXPECT_TRUE(g.stand_in >= 32 && g.stand_in <= 126) << code;
    }
}

// What a picture's character without a PC one becomes when look-alikes are asked for.
TEST(NarrowGlyph, LookAlikesOfWhatThePcLacks)
{
    struct Case {
        char32_t cp;
        int code; // -1: no cell
    };
    // Heavy, rounded and dashed lines become single ones. Partial blocks go to the nearest half or
    // full block: three eighths from below is 220, the lower half, and six eighths is 219, the
    // full one. A character with no likeness still fills its cell with a question mark.
    const Case cases[] = {
        {U'┏', 218},  {U'━', 196},  {U'┃', 179},  {U'┛', 217},   {U'╋', 197},  {U'┣', 195},
        {U'┫', 180},  {U'┳', 194},  {U'┻', 193},  {U'╭', 218},   {U'╮', 191},  {U'╯', 217},
        {U'╰', 192},  {U'┄', 196},  {U'┆', 179},  {U'╴', 196},   {U'╷', 179},  {U'╼', 196},
        {U'╱', '/'},  {U'╲', '\\'}, {U'╳', 'X'},  {U'▁', 220},   {U'▃', 220},  {U'▆', 219},
        {U'▉', 219},  {U'▋', 221},  {U'▏', 221},  {U'▔', 223},   {U'▕', 222},  {U'▖', 220},
        {U'▗', 220},  {U'▘', 223},  {U'▝', 223},  {U'▚', 177},   {U'▞', 177},  {U'▙', 219},
        {U'▟', 219},  {U'Ａ', 'A'}, {U'～', '~'}, {0x3000, ' '}, {U'中', '?'}, {U'ã', '?'},
        {0x0301, -1}, {0x200B, -1}, {0xFE0F, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cp));
        const std::optional<uint8_t> code = LookAlikeCp437(c.cp);
        // No value is not the same as a question mark: combining and zero-width characters must
        // not push the rest of the line to the right.
        if (c.code < 0)
            EXPECT_FALSE(code.has_value());
        else
            EXPECT_EQ(code, std::optional<uint8_t>(static_cast<uint8_t>(c.code)));
    }
}

} // namespace
} // namespace zorbix
