/*
 * Turns screen cells into text that tests can search or print, and compares two screens cell by
 * cell.
 */
#include "support/screen_text.h"

#include <cstdio>

#include "formats/cp437.h"

namespace zorbix::test {

// Keeps one raw byte a cell, so index 0 is column 1.
std::string RowText(const Screen& screen, int row)
{
    std::string text;
    for (int col = 1; col <= kScreenCols; ++col)
        text += static_cast<char>(screen.At(row, col).ch);
    return text;
}

// For printing: a character may take several bytes, so an index is no longer a column.
std::string RowUtf8(const Screen& screen, int row)
{
    std::string text;
    for (int col = 1; col <= kScreenCols; ++col)
        text += Cp437ToUtf8(screen.At(row, col).ch);
    return text;
}

std::string ScreenDump(const Screen& screen)
{
    std::string text;
    // The bar marks the right edge and makes trailing blanks visible.
    for (int row = 1; row <= kScreenRows; ++row)
        text += RowUtf8(screen, row) + "|\n";
    return text;
}

std::string Text(const Screen& screen, int row, int col, int width)
{
    std::string text;
    for (int i = 0; i < width; ++i)
        text += static_cast<char>(screen.At(row, col + i).ch);
    return text;
}

int RowOf(const Screen& screen, const std::string& text)
{
    // The topmost match wins. Rows count from 1, which frees 0 for "not found"; text running over
    // a row's end is not matched.
    for (int row = 1; row <= kScreenRows; ++row)
        if (RowText(screen, row).find(text) != std::string::npos)
            return row;
    return 0;
}

testing::AssertionResult SameCells(const Screen& expected, const Screen& actual)
{
    for (int i = 0; i < kScreenCells; ++i) {
        if (!(expected.cells[i] == actual.cells[i])) {
            char where[96];
            // Cells lie row after row: with 80 columns, index 165 is row 3, column 6. Each pair is
            // character, then attribute, in hex; colour differences show only here, as the dumps
            // hold characters alone.
            std::snprintf(where, sizeof where,
                          "first difference at row %d col %d: %02X/%02X vs %02X/%02X",
                          i / kScreenCols + 1, i % kScreenCols + 1, expected.cells[i].ch,
                          expected.cells[i].attr, actual.cells[i].ch, actual.cells[i].attr);
            return testing::AssertionFailure() << where << "\nexpected:\n"
                                               << ScreenDump(expected) << "actual:\n"
                                               << ScreenDump(actual);
        }
    }
    return testing::AssertionSuccess();
}

} // namespace zorbix::test
