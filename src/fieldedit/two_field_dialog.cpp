#include "fieldedit/two_field_dialog.h"

#include <algorithm>

#include "fieldedit/alpha_edit.h"
#include "ui/box.h"
#include "ui/msg_line.h"
#include "video/cells.h"

namespace zorbix {
namespace {

constexpr int kTop = 7, kBottom = 18;

void EditField(Console& console, std::string& text, int length, int row, int col)
{
    if (length <= 0)
        return;
    int exk = 0; // whichever key ends a field, the dialog moves on
    console.Locate(row, col);
    text =
        AlphaEdit(console, {.colors = {0, 7}}, text, std::string(static_cast<size_t>(length), '#'),
                  0, exk, {.enter = true, .tab = true, .esc = true});
}

} // namespace

void TwoFieldDialog(Console& console, const std::array<std::string, 21>& dg, std::string& firstText,
                    int firstLength, std::string& secondText, int secondLength)
{
    Screen& screen = console.screen;
    int w = std::max(firstLength, secondLength);
    for (int line = 1; line <= 4; ++line)
        w = std::max(w, static_cast<int>(dg[line].size()));
    const int left = Half(80 - (w + 6));
    const int right = left + w + 5;
    if (left < 1 || right > kScreenCols)
        return; // the box would leave the screen
    SavedRegion under_box(screen, kTop, left, kBottom, right);

    DrawFrame(screen, kTop, left, kBottom, right, 1, 1);
    FillRegion(screen, kTop, left, kBottom, right, 32, 1, 0, 7);
    const int text_col = left + 4;
    pnc(screen, dg[1], 8, text_col, 0, 7);
    pnc(screen, dg[2], 12, text_col, 0, 7);
    pnc(screen, dg[3], 16, text_col, 0, 7);
    pnc(screen, dg[4], 17, text_col, 0, 7);
    if (firstLength > 0)
        DrawFrame(screen, 9, text_col, 11, text_col + firstLength + 1, 1, 0);
    if (secondLength > 0)
        DrawFrame(screen, 13, text_col, 15, text_col + secondLength + 1, 1, 0);

    EditField(console, firstText, firstLength, 10, text_col + 1);
    EditField(console, secondText, secondLength, 14, text_col + 1);

    console.ShowCursor(false); // the box goes when under_box does
}

} // namespace zorbix
