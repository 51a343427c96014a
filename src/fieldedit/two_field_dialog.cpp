/*
 * Asks for two texts in one box and returns them as edited. The widest line or field sets the
 * box's width, the cells beneath are saved before the drawing starts, and then the fields are
 * edited in order. EditField drops the editor's exit code, so Enter, Tab and Esc lead on alike.
 */
#include "fieldedit/two_field_dialog.h"

#include <algorithm>

#include "fieldedit/alpha_edit.h"
#include "ui/box.h"
#include "ui/msg_line.h"
#include "video/cells.h"

namespace zorbix {
namespace {

constexpr int kTop = 7, kBottom = 18;

// Whichever key ends a field, the dialog moves on.
std::string EditField(Console& console, const std::string& text, int length, int row, int col)
{
    // No editor runs for a field that is left out, so its text comes back just as it was given.
    if (length <= 0)
        return text;
    // The editor works at the cursor's place, so the cursor has to be set first.
    console.Locate(row, col);
    return AlphaEdit(console, {.colors = {0, 7}}, text,
                     std::string(static_cast<size_t>(length), '#'), CaseMode::AsTyped,
                     {.enter = true, .tab = true, .esc = true})
        .text;
}

} // namespace

TwoTexts TwoFieldDialog(Console& console, const std::array<std::string, 4>& lines,
                        const TwoTexts& texts, int firstLength, int secondLength)
{
    Screen& screen = console.screen;
    int w = std::max(firstLength, secondLength);
    for (const std::string& line : lines)
        w = std::max(w, static_cast<int>(line.size()));
    // The box is w + 6 columns wide with both edges counted, hence right is left + w + 5.
    const int left = Half(80 - (w + 6));
    const int right = left + w + 5;
    if (left < 1 || right > kScreenCols)
        return texts; // the box would leave the screen
    // Saved before the first drawing call; later, it would hold parts of the box itself.
    SavedRegion under_box(screen, kTop, left, kBottom, right);

    DrawFrame(screen, kTop, left, kBottom, right, 1, 1);
    FillRegion(screen, kTop, left, kBottom, right, 32, 1, 0, 7);
    const int text_col = left + 4;
    pnc(screen, lines[0], 8, text_col, 0, 7);
    pnc(screen, lines[1], 12, text_col, 0, 7);
    pnc(screen, lines[2], 16, text_col, 0, 7);
    pnc(screen, lines[3], 17, text_col, 0, 7);
    if (firstLength > 0)
        DrawFrame(screen, 9, text_col, 11, text_col + firstLength + 1, 1, 0);
    if (secondLength > 0)
        DrawFrame(screen, 13, text_col, 15, text_col + secondLength + 1, 1, 0);

    TwoTexts result;
    result.first = EditField(console, texts.first, firstLength, 10, text_col + 1);
    result.second = EditField(console, texts.second, secondLength, 14, text_col + 1);

    console.ShowCursor(false); // the box goes when under_box does
    return result;
}

} // namespace zorbix
