#include "ui/box.h"

#include "video/cells.h"

namespace zorbix {
namespace {

uint8_t FillChar(int fill)
{
    switch (fill) {
    case 2: return 178;
    case 3: return 219;
    case 4: return 176;
    case 5: return 177;
    default: return 32;
    }
}

} // namespace

void DrawBox(Screen& screen, const BoxArea& area, const BoxLook& look)
{
    const auto [row, col, width, height] = area;
    if (width < 2 || height < 2)
        return; // too small to frame: nothing at all, not even the shadow
    const int bottom = row + height - 1;
    const int right = col + width - 1;
    DrawFrame(screen, row, col, bottom, right, look.border, 0);
    FillRegion(screen, row, col, bottom, right, 0, 1, look.frame.fg, look.frame.bg);
    if (look.shadow) {
        // colours only: the characters under the shadow stay, grey on black
        FillRegion(screen, row + 1, right + 1, bottom + 1, right + 2, 0, 1, 7, 0);
        FillRegion(screen, bottom + 1, col + 1, bottom + 1, right + 2, 0, 1, 7, 0);
    }
    if (look.fill != 0)
        FillRegion(screen, row + 1, col + 1, bottom - 1, right - 1, FillChar(look.fill), 0,
                   look.inside.fg, look.inside.bg);
}

std::optional<std::string> GetBackground(const Screen& screen, int row1, int col1, int row2,
                                         int col2)
{
    if (row1 < 1 || row2 > kScreenRows || col1 < 1 || col2 > kScreenCols)
        return std::nullopt; // off the screen
    if (row1 > row2 || col1 > col2)
        return std::nullopt; // an empty rectangle saves nothing either
    const int w = col2 - col1 + 1;
    const int h = row2 - row1 + 1;
    std::string buffer(static_cast<size_t>(w * h * 2 + 4), ' ');
    SaveRegion(screen, row1, col1, row2, col2, buffer);
    return buffer;
}

void PutBackground(Screen& screen, int row, int col, const std::string& buffer)
{
    if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols)
        return;
    if (buffer.size() < 2)
        return; // never filled (a refused GetBackground)
    const int w = static_cast<uint8_t>(buffer[0]) + 1;
    const int h = static_cast<uint8_t>(buffer[1]) + 1;
    // A block that would run past column 80 or row 25 would wrap onto other rows.
    if (row + h - 1 > kScreenRows || col + w - 1 > kScreenCols)
        return;
    if (buffer.size() < static_cast<size_t>(2 + w * h * 2))
        return;
    RestoreRegion(screen, row, col, buffer);
}

SavedRegion::SavedRegion(Screen& screen, int row1, int col1, int row2, int col2)
    : screen_(screen), row_(row1 < 1 ? 1 : row1), col_(col1 < 1 ? 1 : col1)
{
    buffer_ = GetBackground(screen, row_, col_, row2 > kScreenRows ? kScreenRows : row2,
                            col2 > kScreenCols ? kScreenCols : col2)
                  .value_or("");
}

} // namespace zorbix
