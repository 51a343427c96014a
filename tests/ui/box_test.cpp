/*
 * Checks box drawing and the saving and restoring of screen blocks, mostly against painted
 * screens. Paint lays down the same pattern each time, so two painted screens start equal: one is
 * drawn on, the other stays as it was or is edited by hand into the expected picture. Comparing
 * all cells with SameCells then also catches drawing outside the box.
 */
#include "ui/box.h"

#include <gtest/gtest.h>

#include "support/recording_console.h"
#include "video/cells.h"

namespace zorbix {
namespace {

using test::Paint;
using test::SameCells;

// Both corners belong to the rectangle.
bool Inside(int row, int col, int r1, int c1, int r2, int c2)
{
    return row >= r1 && row <= r2 && col >= c1 && col <= c2;
}

TEST(DrawBox, DoubleFrameKeepsTheInsideInFrameColours)
{
    Screen screen, expected;
    Paint(screen);
    Paint(expected);
    DrawBox(screen, {.row = 5, .col = 10, .width = 20, .height = 6},
            {.border = 2, .frame = {14, 1}});
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int col = 1; col <= kScreenCols; ++col) {
            // The box covers rows 5 to 10 (5 + 6 - 1) and columns 10 to 29 (10 + 20 - 1). Only the
            // attribute changes here, so the painted letters must survive inside: background 1 in
            // the high half and foreground 14 in the low half give 0x1E.
            if (Inside(row, col, 5, 10, 10, 29))
                expected.At(row, col).attr = 0x1E; // yellow on blue
        }
    }
    // The CP437 double-line characters, each row as left corner, edge, right corner.
    const uint8_t top[] = {201, 205, 187}, side = 186, bottom[] = {200, 205, 188};
    expected.At(5, 10).ch = top[0], expected.At(5, 29).ch = top[2];
    expected.At(10, 10).ch = bottom[0], expected.At(10, 29).ch = bottom[2];
    for (int col = 11; col <= 28; ++col)
        expected.At(5, col).ch = top[1], expected.At(10, col).ch = bottom[1];
    for (int row = 6; row <= 9; ++row)
        expected.At(row, 10).ch = side, expected.At(row, 29).ch = side;
    EXPECT_TRUE(SameCells(expected, screen));
}

TEST(DrawBox, ShadowGreysColoursButKeepsCharacters)
{
    Screen plain, shadowed;
    Paint(plain);
    Paint(shadowed);
    DrawBox(plain, {.row = 5, .col = 10, .width = 20, .height = 6},
            {.border = 2, .frame = {14, 1}});
    DrawBox(shadowed, {.row = 5, .col = 10, .width = 20, .height = 6},
            {.border = 2, .frame = {14, 1}, .shadow = true});
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int col = 1; col <= kScreenCols; ++col) {
            SCOPED_TRACE(testing::Message() << row << "," << col);
            // The shadow is two columns wide on the right, 30 and 31, starting one row below the
            // top, and one row high underneath, row 11, starting one column in from the left.
            // Cells there must turn to 0x07, grey on black.
            const bool shadow = Inside(row, col, 6, 30, 11, 31) || Inside(row, col, 11, 11, 11, 31);
            EXPECT_EQ(shadowed.At(row, col).ch, plain.At(row, col).ch);
            EXPECT_EQ(shadowed.At(row, col).attr, shadow ? 0x07 : plain.At(row, col).attr);
        }
    }
}

TEST(DrawBox, FillKinds)
{
    struct Case {
        int fill;
        int ch; // -1: the painted character stays
    };
    // Fill 0 leaves the inside characters alone; 9 stands for a number without a pattern of its
    // own and must give blanks, as 1 does.
    const Case cases[] = {{0, -1}, {1, 32}, {2, 178}, {3, 219}, {4, 176}, {5, 177}, {9, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fill " << c.fill);
        Screen screen, painted;
        Paint(screen);
        Paint(painted);
        DrawBox(screen, {.row = 3, .col = 3, .width = 6, .height = 5},
                {.border = 1, .frame = {0, 7}, .fill = c.fill, .inside = {15, 4}});
        for (int row = 4; row <= 6; ++row) {
            for (int col = 4; col <= 7; ++col) {
                EXPECT_EQ(screen.At(row, col).ch, c.ch < 0 ? painted.At(row, col).ch : c.ch);
                // With fill 0 the inside takes the frame colours, 0 on 7, which is 0x70; otherwise
                // the `inside` pair, 15 on 4, which is 0x4F.
                EXPECT_EQ(screen.At(row, col).attr, c.fill == 0 ? 0x70 : 0x4F);
            }
        }
        EXPECT_EQ(screen.At(3, 3).attr, 0x70); // the border keeps the frame colours
    }
}

TEST(DrawBox, BorderStyles)
{
    struct Case {
        int style;
        uint8_t corner, top, side;
    };
    // Style 0 is a frame of blanks, and 7 must draw the same as 4.
    const Case cases[] = {{0, 32, 32, 32},    {1, 218, 196, 179}, {2, 201, 205, 186},
                          {3, 213, 205, 179}, {4, 219, 219, 32},  {7, 219, 219, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        Screen screen;
        Paint(screen);
        DrawBox(screen, {.row = 2, .col = 2, .width = 5, .height = 4},
                {.border = c.style, .frame = {0, 7}, .fill = 1, .inside = {0, 7}});
        EXPECT_EQ(screen.At(2, 2).ch, c.corner);
        EXPECT_EQ(screen.At(2, 3).ch, c.top);
        EXPECT_EQ(screen.At(3, 2).ch, c.side);
    }
}

TEST(DrawBox, BelowTwoDrawsNothingNotEvenTheShadow)
{
    // In each pair the width or the height is below two, leaving no room for two opposite borders.
    // Fill and shadow are switched on so that a part drawn by mistake would show up.
    const int sizes[][2] = {{1, 5}, {5, 1}, {0, 0}, {-3, 4}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s[0] << " x " << s[1]);
        Screen screen, before;
        Paint(screen);
        Paint(before);
        DrawBox(screen, {.row = 5, .col = 5, .width = s[0], .height = s[1]},
                {.border = 2, .frame = {0, 7}, .fill = 3, .inside = {0, 7}, .shadow = true});
        EXPECT_TRUE(SameCells(before, screen));
    }
}

TEST(GetBackground, WholeScreenBufferSizeAndRoundTrip)
{
    Screen screen, before;
    Paint(screen);
    Paint(before);
    const std::string buffer = GetBackground(screen, 1, 1, 25, 80).value();
    // Two bytes a cell, character and attribute, plus four more: 80 x 25 x 2 + 4 = 4004.
    EXPECT_EQ(buffer.size(), 80u * 25 * 2 + 4);
    EXPECT_EQ(buffer.substr(buffer.size() - 2), "  "); // the spare bytes stay blanks
    // Overwrites frame, inside and shadow cells, so the round trip has both characters and colours
    // to bring back.
    DrawBox(screen, {.row = 3, .col = 3, .width = 40, .height = 10},
            {.border = 2, .frame = {0, 7}, .fill = 3, .inside = {0, 7}, .shadow = true});
    PutBackground(screen, 1, 1, buffer);
    EXPECT_TRUE(SameCells(before, screen));
}

TEST(GetBackground, OffTheScreenSavesNothing)
{
    // One limit is broken at a time: top row 0, left column 0, bottom row 26, right column 81, and
    // last a bottom row above the top one.
    const int rects[][4] = {{0, 1, 5, 5}, {1, 0, 5, 5}, {1, 1, 26, 5}, {1, 1, 5, 81}, {5, 5, 4, 4}};
    for (const auto& r : rects) {
        SCOPED_TRACE(testing::Message() << r[0] << "," << r[1] << "-" << r[2] << "," << r[3]);
        Screen screen;
        Paint(screen);
        EXPECT_EQ(GetBackground(screen, r[0], r[1], r[2], r[3]), std::nullopt);
    }
}

TEST(PutBackground, CornerOffTheScreenOrEmptyBufferRestoresNothing)
{
    Screen screen, saved_from;
    Paint(saved_from);
    // The block comes from a painted screen and the target is not painted, so a restore that went
    // ahead would change the target.
    const std::string buffer = GetBackground(saved_from, 1, 1, 2, 2).value();
    const int corners[][2] = {{0, 1}, {1, 0}, {26, 1}, {1, 81}};
    for (const auto& c : corners) {
        SCOPED_TRACE(testing::Message() << c[0] << "," << c[1]);
        Screen before = screen;
        PutBackground(screen, c[0], c[1], buffer);
        EXPECT_TRUE(SameCells(before, screen));
    }
    Screen before = screen;
    PutBackground(screen, 5, 5, "");
    EXPECT_TRUE(SameCells(before, screen));
}

TEST(PutBackground, BlockThatWouldRunOffTheScreenIsRefused)
{
    Screen screen;
    Paint(screen);
    // A block of 3 rows by 10 columns. At column 75 it would reach column 84, and at row 24 it
    // would reach row 26.
    const std::string buffer = GetBackground(screen, 1, 1, 3, 10).value();
    Screen target, before;
    PutBackground(target, 1, 75, buffer); // would wrap onto the next rows
    PutBackground(target, 24, 1, buffer);
    EXPECT_TRUE(SameCells(before, target));
    // Rows 23 to 25 and columns 71 to 80: the block's last cell, 3,10, lands on the last cell of
    // the screen.
    PutBackground(target, 23, 71, buffer); // fits exactly
    EXPECT_EQ(target.At(25, 80), screen.At(3, 10));
}

TEST(SavedRegion, ClipsToTheScreenAndRestoresWhenItGoes)
{
    Screen screen, before;
    Paint(screen);
    Paint(before);
    {
        // Rows 0 to 26 and columns 70 to 82 overhang the screen on three sides. GetBackground
        // refuses such a rectangle, but here it is cut to rows 1 to 25 and columns 70 to 80, just
        // the part filled next. The inner block ends the guard's life before the comparison.
        SavedRegion saved(screen, 0, 70, 26, 82);
        FillRegion(screen, 1, 70, 25, 80, 'X', 0, 15, 4);
    }
    EXPECT_TRUE(SameCells(before, screen));
}

} // namespace
} // namespace zorbix
