/*
 * Checks where message text lands on a row, which blanks get trimmed and how halves are rounded.
 * The tests pass plain values to the helpers and read the result from a Screen or a string, so no
 * console or keyboard takes part. The half-to-even rule appears twice: as columns in the centring
 * test and as bare numbers in the last one.
 */
#include "ui/msg_line.h"

#include <gtest/gtest.h>

#include "support/recording_console.h"

namespace zorbix {
namespace {

// Columns count from 1, so 0 can stand for a row without an X.
int FirstWritten(const Screen& screen, int row)
{
    for (int col = 1; col <= kScreenCols; ++col)
        if (screen.At(row, col).ch == 'X')
            return col;
    return 0;
}

TEST(Centring, MsgLineDropsTheRemainderCenterPrintRoundsHalfToEven)
{
    struct Case {
        int length, msg_line_col, center_print_col;
    };
    // Length 5 leaves 75 columns, and half is 37.5: dropping the remainder gives 37, rounding to
    // even gives 38. Length 7 leaves 73, and 36.5 becomes 36 both ways.
    const Case cases[] = {{5, 37, 38}, {7, 36, 36},  {6, 37, 37},
                          {9, 35, 36}, {11, 34, 34}, {1, 39, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length);
        const std::string text(static_cast<size_t>(c.length), 'X');
        Screen a, b;
        MsgLine(a, text, 25, 0, 7);
        CenterPrint(b, text, 12, 0, 7);
        EXPECT_EQ(FirstWritten(a, 25), c.msg_line_col);
        EXPECT_EQ(FirstWritten(b, 12), c.center_print_col);
    }
}

TEST(MsgLine, ClearsColumns2To78Only)
{
    Screen screen, before;
    test::Paint(screen);
    test::Paint(before);
    MsgLine(screen, "", 25, 0, 7);
    for (int col = 1; col <= kScreenCols; ++col) {
        SCOPED_TRACE(testing::Message() << "column " << col);
        if (col >= 2 && col <= 78)
            EXPECT_EQ(screen.At(25, col), (Cell{32, 0x70}));
        else
            EXPECT_EQ(screen.At(25, col), before.At(25, col));
    }
    for (int row = 1; row < 25; ++row)
        EXPECT_EQ(test::RowUtf8(screen, row), test::RowUtf8(before, row));
}

TEST(Trim, RemovesOuterBlanksOnly)
{
    struct Case {
        std::string in, out;
    };
    // Just the space character counts as a blank: a leading tab stays.
    const Case cases[] = {
        {"  two words  ", "two words"},
        {"   ", ""},
        {"", ""},
        {"x", "x"},
        {"\xFF a \xFF", "\xFF a \xFF"}, // 255 shows as a blank but is kept
        {"\tx ", "\tx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string text = c.in;
        trim(text);
        EXPECT_EQ(text, c.out);
    }
}

TEST(Half, NearestWithHalfToEven)
{
    const int cases[][2] = {{51, 26}, {53, 26}, {55, 28}, {41, 20}, {19, 10}, {21, 10},
                            {4, 2},   {0, 0},   {1, 0},   {3, 2},   {-1, 0},  {-3, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(Half(c[0]), c[1]);
    }
}

} // namespace
} // namespace zorbix
