/*
 * Writes characters and colour attributes straight into the screen's cell array, and copies
 * rectangles of cells out to a string and back. Row and column arguments are cut to bytes first,
 * and writes go through one bounds check that skips cells outside the array. Text and saved
 * regions run on linearly past the right edge, while fills and frames are clipped at it. A buffer
 * filled by SaveRegion is what RestoreRegion expects.
 */
#include "video/cells.h"

#include <array>

namespace zorbix {
namespace {

// Callers keep every cell on the screen; a cell that is not is skipped so that a broken
// precondition can never touch memory outside the array.
Cell* CellAt(Screen& screen, int index)
{
    if (index < 0 || index >= kScreenCells)
        return nullptr;
    return &screen.cells[index];
}

// Coordinates are bytes to these routines: only the low 8 bits count.
int Byte(int v) { return v & 0xFF; }

// TL, TR, BR, BL, sides, top, bottom.
constexpr std::array<std::array<uint8_t, 7>, 5> kFrames = {{
    {32, 32, 32, 32, 32, 32, 32},
    {218, 191, 217, 192, 179, 196, 196},
    {201, 187, 188, 200, 186, 205, 205},
    {213, 184, 190, 212, 179, 205, 205},
    {219, 219, 219, 219, 32, 219, 219},
}};

} // namespace

void pnc(Screen& screen, const std::string& text, int row, int col, int fg, int bg)
{
    const uint8_t attr = Attribute(fg, bg);
    int index = Screen::Index(Byte(row), Byte(col)); // past column 80 is the next row
    for (char ch : text) {
        Cell* cell = CellAt(screen, index++);
        if (cell == nullptr)
            break;
        *cell = Cell{static_cast<uint8_t>(ch), attr};
    }
}

// An empty or reversed rectangle leaves `buffer` untouched. Otherwise it holds width - 1, height -
// 1, then a character and attribute pair per cell, row by row: 3 columns by 2 rows take 2 + 3 * 2
// * 2 = 14 bytes. A longer buffer keeps its size and its tail.
void SaveRegion(const Screen& screen, int row1, int col1, int row2, int col2, std::string& buffer)
{
    row1 = Byte(row1), col1 = Byte(col1), row2 = Byte(row2), col2 = Byte(col2);
    const int w = col2 - col1 + 1;
    const int h = row2 - row1 + 1;
    if (w <= 0 || h <= 0)
        return;
    const size_t needed = 2 + static_cast<size_t>(w) * h * 2;
    if (buffer.size() < needed)
        buffer.resize(needed, ' ');
    // Stored less one because a span of 256, from 0 to 255, would not fit a byte.
    buffer[0] = static_cast<char>(w - 1);
    buffer[1] = static_cast<char>(h - 1);
    size_t at = 2;
    for (int row = row1; row <= row2; ++row) {
        for (int col = col1; col <= col2; ++col) {
            const int index = Screen::Index(row, col);
            // A cell off the screen still fills its pair, so the later ones keep their offsets.
            const Cell cell = (index >= 0 && index < kScreenCells) ? screen.cells[index] : Cell{};
            buffer[at++] = static_cast<char>(cell.ch);
            buffer[at++] = static_cast<char>(cell.attr);
        }
    }
}

void RestoreRegion(Screen& screen, int row, int col, const std::string& buffer)
{
    if (buffer.size() < 2)
        return;
    row = Byte(row), col = Byte(col);
    const int w = static_cast<uint8_t>(buffer[0]) + 1;
    const int h = static_cast<uint8_t>(buffer[1]) + 1;
    size_t at = 2;
    for (int k = 0; k < h; ++k) {
        for (int i = 0; i < w; ++i) {
            if (at + 1 >= buffer.size())
                return; // not a buffer SaveRegion filled
            Cell* cell = CellAt(screen, Screen::Index(row + k, col) + i);
            if (cell != nullptr)
                *cell =
                    Cell{static_cast<uint8_t>(buffer[at]), static_cast<uint8_t>(buffer[at + 1])};
            // Advances for skipped cells too, or the rest would shift.
            at += 2;
        }
    }
}

void FillRegion(Screen& screen, int row1, int col1, int row2, int col2, int ch, int mode, int fg,
                int bg)
{
    row1 = Byte(row1), col1 = Byte(col1), row2 = Byte(row2), col2 = Byte(col2);
    // The sign matters: 255 becomes -1 and so writes both, 1 writes colours only, 2 to 127
    // characters only.
    mode = static_cast<int8_t>(Byte(mode)); // a byte; 0 or less means characters and colours
    const uint8_t attr = Attribute(fg, bg);
    for (int row = row1; row <= row2; ++row) {
        for (int col = col1; col <= col2; ++col) {
            // Without this, column 81 would land in the next row.
            if (col < 1 || col > kScreenCols)
                continue;
            Cell* cell = CellAt(screen, Screen::Index(row, col));
            if (cell == nullptr)
                continue;
            if (mode <= 1)
                cell->attr = attr;
            if (mode != 1)
                cell->ch = static_cast<uint8_t>(ch);
        }
    }
}

// Changes characters only; the colours already in the cells stay.
void DrawFrame(Screen& screen, int row1, int col1, int row2, int col2, int style, int blank)
{
    row1 = Byte(row1), col1 = Byte(col1), row2 = Byte(row2), col2 = Byte(col2);
    style = static_cast<int8_t>(Byte(style));
    // Styles outside the table are clamped: 9 draws as 4, and 200, which is -56 as a signed byte,
    // as 0.
    const auto& f = kFrames[style <= 0 ? 0 : (style >= 4 ? 4 : style)];
    auto put = [&](int row, int col, uint8_t ch) {
        if (col < 1 || col > kScreenCols)
            return;
        if (Cell* cell = CellAt(screen, Screen::Index(row, col)))
            cell->ch = ch;
    };
    put(row1, col1, f[0]);
    for (int col = col1 + 1; col <= col2 - 1; ++col)
        put(row1, col, f[5]);
    put(row1, col2, f[1]);
    for (int row = row1 + 1; row <= row2 - 1; ++row) {
        put(row, col1, f[4]);
        if (blank != 0)
            for (int col = col1 + 1; col <= col2 - 1; ++col)
                put(row, col, 32);
        put(row, col2, f[4]);
    }
    // Drawn last, so when both rows are the same the bottom edge replaces the top one.
    put(row2, col1, f[3]);
    for (int col = col1 + 1; col <= col2 - 1; ++col)
        put(row2, col, f[6]);
    put(row2, col2, f[2]);
}

} // namespace zorbix
