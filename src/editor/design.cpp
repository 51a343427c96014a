/*
 * Edits the 25 by 80 character block and the field map beside it, in place. Rows and columns count
 * from 1, and Cell turns them into an offset in the block. Inserting or deleting a line moves
 * characters and map rows together, while the character and column edits move text alone, so the
 * map needs its own ShiftMapRight or ShiftMapLeft call for each row concerned.
 */
#include "editor/design.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace zorbix {

const char* Design::Cell(int row, int col) const
{
    assert(row >= 1 && row <= kDesignRows && col >= 1 && col <= kDesignCols + 1);
    // Lines lie end to end without separators, so row 2, column 1 is offset 80.
    return text_.data() + (row - 1) * kDesignCols + (col - 1);
}

char* Design::Cell(int row, int col)
{
    return const_cast<char*>(static_cast<const Design&>(*this).Cell(row, col));
}

std::string_view Design::Line(int row) const
{
    if (row < 1 || row > kDesignRows)
        return {};
    return {Cell(row, 1), kDesignCols};
}

void Design::SetLine(int row, std::string_view text)
{
    // The new line is built in a string of its own first, so `text` may be a view into this same
    // block, as it is in InsertLine and DeleteLine.
    const std::string line = DesignLineOf(text);
    std::memcpy(Cell(row, 1), line.data(), kDesignCols);
}

DesignLines Design::Lines() const
{
    DesignLines lines;
    for (int row = 1; row <= kDesignRows; ++row)
        lines[static_cast<size_t>(row)] = std::string(Line(row));
    return lines;
}

void Design::Fill(int row, int col, int width, uint8_t ch)
{
    // Clipped on both sides: col 79 with width 5 fills 79 and 80.
    for (int c = std::max(col, 1); c <= std::min(kDesignCols, col + width - 1); ++c)
        Put(row, c, ch);
}

void Design::Write(int row, int col, std::string_view text)
{
    for (size_t i = 0; i < text.size() && col + static_cast<int>(i) <= kDesignCols; ++i)
        Put(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]));
}

bool Design::HasPlaceholder(int row) const
{
    return Line(row).find(static_cast<char>(kFullBlock)) != std::string_view::npos;
}

void Design::InsertAt(int row, int col, uint8_t ch)
{
    char* line = Cell(row, 1);
    // Source and target overlap, hence memmove. At col 80 the count is 0 and just the last
    // character is replaced.
    std::memmove(line + col, line + col - 1, static_cast<size_t>(kDesignCols - col));
    line[col - 1] = static_cast<char>(ch);
}

void Design::DeleteAt(int row, int col)
{
    char* line = Cell(row, 1);
    std::memmove(line + col - 1, line + col, static_cast<size_t>(kDesignCols - col));
    line[kDesignCols - 1] = ' ';
}

void Design::InsertLine(int row)
{
    // Bottom up, so that each row is read before it is overwritten; top down would repeat line
    // `row` all the way down.
    for (int t = kDesignRows; t > row; --t) {
        SetLine(t, Line(t - 1));
        for (int col = 1; col <= kDesignCols; ++col)
            map_.At(t, col) = map_.At(t - 1, col);
    }
    SetLine(row, "");
    map_.Clear(row, 1, row, kDesignCols);
}

void Design::DeleteLine(int row)
{
    // Top down here, because each row takes its content from the one below.
    for (int t = row; t < kDesignRows; ++t) {
        SetLine(t, Line(t + 1));
        for (int col = 1; col <= kDesignCols; ++col)
            map_.At(t, col) = map_.At(t + 1, col);
    }
    SetLine(kDesignRows, "");
    map_.Clear(kDesignRows, 1, kDesignRows, kDesignCols);
}

void Design::InsertColumn(int col)
{
    for (int row = 1; row <= kDesignRows; ++row)
        InsertAt(row, col, ' ');
}

void Design::DeleteColumn(int col)
{
    for (int row = 1; row <= kDesignRows; ++row)
        DeleteAt(row, col);
}

void Design::ShiftMapRight(int row, int col)
{
    // Right to left, so that no value is overwritten before it has moved.
    for (int c = kDesignCols; c > col; --c)
        map_.At(row, c) = map_.At(row, c - 1);
    map_.At(row, col) = 0;
}

void Design::ShiftMapLeft(int row, int col)
{
    for (int c = col; c < kDesignCols; ++c)
        map_.At(row, c) = map_.At(row, c + 1);
    map_.At(row, kDesignCols) = 0;
}

void Design::Clear()
{
    text_.fill(' ');
    map_.Clear(1, 1, kDesignRows, kDesignCols);
}

void Design::MarkField(int row, int col, int width, int16_t n)
{
    for (int c = col; c <= std::min(kDesignCols, col + width - 1); ++c)
        map_.At(row, c) = n;
}

} // namespace zorbix
