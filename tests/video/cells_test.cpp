/*
 * Checks the drawing functions that work directly on a Screen: packing colours, writing text,
 * saving and restoring a region, filling and framing. Expected attributes are written in hex, with
 * the background in the high digit and the foreground in the low one. Several tests first give the
 * screen a known character and colour, then look just inside and just outside the target area, so
 * that both a missed cell and a stray write are seen.
 */
#include "video/cells.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"

namespace zorbix {
namespace {

TEST(Attribute, PacksColoursAndBlink)
{
    struct Case {
        int fg, bg;
        uint8_t attr;
    };
    // A foreground of 16 or more sets the top bit: 30 is 16 + 14, so on background 1 it gives 0x80
    // + 0x10 + 0x0E = 0x9E. A background of 15 reaches the same bit, giving 0xF0.
    const Case cases[] = {
        {0, 7, 0x70},  {7, 0, 0x07},  {7, 1, 0x17},  {15, 4, 0x4F},
        {30, 1, 0x9E}, {0, 15, 0xF0}, {20, 1, 0x94},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fg << " on " << c.bg);
        EXPECT_EQ(Attribute(c.fg, c.bg), c.attr);
    }
}

TEST(Pnc, EmptyTextChangesNothing)
{
    Screen screen, before;
    pnc(screen, "", 3, 3, 15, 4);
    EXPECT_TRUE(test::SameCells(before, screen));
}

TEST(Pnc, RunPastColumn80GoesOnInNextRow)
{
    Screen screen;
    // Columns 75 to 80 take six characters, and the other four continue at column 1 of row 4.
    pnc(screen, "ABCDEFGHIJ", 3, 75, 20, 1);
    EXPECT_EQ(test::Text(screen, 3, 75, 6), "ABCDEF");
    EXPECT_EQ(test::Text(screen, 4, 1, 4), "GHIJ");
    EXPECT_EQ(screen.At(4, 5).ch, 32);
    EXPECT_EQ(screen.At(4, 4).attr, 0x94);
}

TEST(Pnc, TextPastTheLastCellIsDroppedNotWrittenOutside)
{
    Screen screen;
    pnc(screen, "XYZ", 25, 79, 7, 1);
    EXPECT_EQ(test::Text(screen, 25, 79, 2), "XY");
}

TEST(SaveRegion, LayoutAndRestoreElsewhere)
{
    Screen screen;
    pnc(screen, "abc", 2, 10, 1, 2);
    pnc(screen, "def", 3, 10, 3, 4);
    // Two bytes of header and two for each of the 3 x 2 cells make 14; the buffer is two bytes
    // longer to show that its size is kept.
    std::string buffer(3 * 2 * 2 + 4, ' ');
    SaveRegion(screen, 2, 10, 3, 12, buffer);
    ASSERT_EQ(buffer.size(), 16u);
    // The header holds the width and the height less one: 2 for three columns, 1 for two rows.
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(buffer[1], 1);
    // Character and attribute alternate, row by row. The literal is split because b and c are hex
    // digits and would otherwise be read as part of the \x21 before them.
    EXPECT_EQ(buffer.substr(2, 6), std::string("a\x21"
                                               "b\x21"
                                               "c\x21"));
    EXPECT_EQ(buffer.substr(14), "  "); // the spare bytes stay blanks
    RestoreRegion(screen, 5, 1, buffer);
    EXPECT_EQ(test::Text(screen, 5, 1, 3), "abc");
    EXPECT_EQ(test::Text(screen, 6, 1, 3), "def");
    EXPECT_EQ(screen.At(6, 3).attr, 0x43);
    EXPECT_EQ(screen.At(5, 4).ch, 32);
}

TEST(RestoreRegion, ShortBufferStopsAtItsEnd)
{
    Screen screen, before;
    RestoreRegion(screen, 1, 1, std::string("\x4F\x18", 2)); // claims 80 x 25, holds nothing
    EXPECT_TRUE(test::SameCells(before, screen));
}

TEST(FillRegion, ModesChooseCharactersColoursOrBoth)
{
    struct Case {
        int mode;
        uint8_t ch, attr;
    };
    // Zero and below write both character and colour, 1 just the colour, 2 and above just the
    // character.
    const Case cases[] = {
        {0, '*', 0x4F}, {-3, '*', 0x4F}, {1, 'q', 0x4F}, {2, '*', 0x12}, {9, '*', 0x12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Screen screen;
        FillRegion(screen, 1, 1, 25, 80, 'q', 0, 2, 1);
        FillRegion(screen, 2, 2, 3, 4, '*', c.mode, 15, 4);
        EXPECT_EQ(screen.At(3, 4).ch, c.ch);
        EXPECT_EQ(screen.At(3, 4).attr, c.attr);
        EXPECT_EQ(screen.At(3, 5).ch, 'q');
        EXPECT_EQ(screen.At(4, 4).attr, 0x12);
    }
}

TEST(DrawFrame, StylesWriteOnlyCharacters)
{
    struct Case {
        int style;
        uint8_t tl, tr, br, bl, side, top, bottom;
    };
    // Styles below 1 draw with blanks, and those above 3 give the same result as 4.
    const Case cases[] = {
        {0, 32, 32, 32, 32, 32, 32, 32},        {-1, 32, 32, 32, 32, 32, 32, 32},
        {1, 218, 191, 217, 192, 179, 196, 196}, {2, 201, 187, 188, 200, 186, 205, 205},
        {3, 213, 184, 190, 212, 179, 205, 205}, {4, 219, 219, 219, 219, 32, 219, 219},
        {7, 219, 219, 219, 219, 32, 219, 219},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Screen screen;
        FillRegion(screen, 1, 1, 25, 80, 'x', 0, 3, 5);
        DrawFrame(screen, 2, 3, 5, 8, c.style, 0);
        EXPECT_EQ(screen.At(2, 3).ch, c.tl);
        EXPECT_EQ(screen.At(2, 8).ch, c.tr);
        EXPECT_EQ(screen.At(5, 8).ch, c.br);
        EXPECT_EQ(screen.At(5, 3).ch, c.bl);
        EXPECT_EQ(screen.At(3, 3).ch, c.side);
        EXPECT_EQ(screen.At(4, 8).ch, c.side);
        EXPECT_EQ(screen.At(2, 5).ch, c.top);
        EXPECT_EQ(screen.At(5, 5).ch, c.bottom);
        EXPECT_EQ(screen.At(3, 5).ch, 'x'); // blank = 0 keeps the inside
        for (const Cell& cell : screen.cells)
            EXPECT_EQ(cell.attr, 0x53);
    }
}

TEST(DrawFrame, BlankClearsTheInsideOnly)
{
    Screen screen;
    FillRegion(screen, 1, 1, 25, 80, 'x', 0, 3, 5);
    DrawFrame(screen, 2, 3, 5, 8, 1, 1);
    // Columns 4 to 7 are cleared between the two sides at 3 and 8.
    EXPECT_EQ(test::Text(screen, 3, 3, 6), "\xB3    \xB3");
    EXPECT_EQ(screen.At(3, 9).ch, 'x');
}

} // namespace
} // namespace zorbix
