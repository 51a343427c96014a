// The 80 x 25 text screen: cells, cursor and pending bells. The program's truth; the
// terminal backend only shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "formats/layout.h"

namespace zorbix {

struct Cell {
    uint8_t ch = 32;
    uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

struct Cursor {
    int row = 1;
    int col = 1;
    bool visible = true;
    int first = 0; // scan lines, 0-15: 0-15 is a full block, 7-7 a thin line
    int last = 15;
    bool operator==(const Cursor&) const = default;
};

struct Screen {
    std::array<Cell, kScreenCells> cells{};
    Cursor cursor;
    int bells = 0; // rung since start; the backend beeps when it grows

    Cell& At(int row, int col) { return cells[Index(row, col)]; }
    const Cell& At(int row, int col) const { return cells[Index(row, col)]; }
    static int Index(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }
};

} // namespace zorbix
