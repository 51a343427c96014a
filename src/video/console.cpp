/*
 * Keeps a cursor and a current colour pair over the screen's cells, for printing in sequence. The
 * cursor lives in the screen, the colours here. Printing stores cells directly and relies on the
 * cursor staying inside the screen, which the position checks keep up.
 */
#include "video/console.h"

#include "video/cells.h"

namespace zorbix {

void Console::Locate(int row, int col)
{
    // Row and column are checked separately: Locate(0, 10) keeps the row and still moves to column
    // 10.
    if (row >= 1 && row <= kScreenRows)
        screen.cursor.row = row;
    if (col >= 1 && col <= kScreenCols)
        screen.cursor.col = col;
}

void Console::CursorShape(int first, int last)
{
    screen.cursor.first = first & 31;
    screen.cursor.last = last & 31;
}

void Console::Color(int fg, int bg)
{
    fg_ = fg;
    bg_ = bg;
}

void Console::Cls()
{
    FillRegion(screen, 1, 1, kScreenRows, kScreenCols, 32, 0, fg_, bg_);
    screen.cursor.row = 1;
    screen.cursor.col = 1;
}

void Console::Print(const std::string& text)
{
    const uint8_t attr = Attribute(fg_, bg_);
    for (char ch : text) {
        Cursor& c = screen.cursor;
        screen.At(c.row, c.col) = Cell{static_cast<uint8_t>(ch), attr};
        if (c.col < kScreenCols) {
            ++c.col;
        } else if (c.row < kScreenRows) {
            c.col = 1;
            ++c.row;
        } else {
            // The cursor stays on this cell, so the next Print overwrites it.
            return; // no scrolling: the last cell keeps the last character
        }
    }
}

uint8_t Console::CharAt(int row, int col) const
{
    if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols)
        return 32;
    return screen.At(row, col).ch;
}

} // namespace zorbix
