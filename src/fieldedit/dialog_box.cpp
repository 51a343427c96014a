#include "fieldedit/dialog_box.h"

#include <algorithm>

#include "fieldedit/alpha_edit.h"
#include "fieldedit/numeric_edit.h"
#include "ui/box.h"
#include "ui/msg_line.h"
#include "video/cells.h"

namespace zorbix {

void DialogBox(Console& console, std::array<std::string, 21>& dg, const DialogLayout& layout,
               std::string& ans, std::string& format, int& Exk)
{
    Screen& screen = console.screen;
    const int above = layout.lines_above, below = layout.lines_below;
    const int length = layout.field_length;
    const Colors frame = layout.frame, text = layout.text;
    const int placement = layout.placement;
    const int h = above + below + 5;
    if (h > 25 || length < 1 || above < 0 || below < 0)
        return;
    int top = 0;
    bool shadow = true;
    if (placement == 0) {
        top = 1;
    } else if (placement == 1) {
        top = Half(25 - h);
    } else if (placement == 2) {
        top = 26 - h;
        shadow = false;
    } else {
        return;
    }

    int w = length;
    for (int line = 1; line <= above + below; ++line) {
        trim(dg[line]);
        w = std::max(w, static_cast<int>(dg[line].size()));
    }
    const int left = Half(76 - w);
    // A box that would start off the screen (a centred one of 24 or 25 rows) or run past
    // column 80 is refused. The saved area reaches past the box and its shadow; only what
    // of it lies on the screen is saved (placement 2 always reaches past row 25).
    if (top < 1 || top + h - 1 > kScreenRows || left < 1 || left + w + 3 > kScreenCols)
        return;
    SavedRegion under_box(screen, top, left, top + h + 2, left + w + 6);

    DrawBox(screen, {.row = top, .col = left, .width = w + 4, .height = h},
            {.border = 1, .frame = frame, .fill = 1, .inside = text, .shadow = shadow});
    for (int m = 1; m <= above; ++m) {
        const std::string& line = dg[m];
        pnc(screen, line, top + m, left + Half(w + 4 - static_cast<int>(line.size())), text.fg,
            text.bg);
    }
    for (int m = 1; m <= below; ++m) {
        const std::string& line = dg[above + m];
        pnc(screen, line, top + above + m + 3, left + Half(w + 4 - static_cast<int>(line.size())),
            text.fg, text.bg);
    }
    const int field_col = Half(80 - length);
    DrawBox(screen,
            {.row = top + above + 1, .col = field_col - 1, .width = length + 2, .height = 3},
            {.border = 1, .frame = frame});
    console.Locate(top + above + 2, field_col);

    if (format.empty())
        format = std::string(static_cast<size_t>(length), '#');
    const FieldLook look{.colors = text};
    const ExitKeys exits{.enter = true, .tab = true, .esc = true};
    if (format.find('.') != std::string::npos)
        ans = NumericEdit(console, look, ans, format, Exk, exits);
    else
        ans = AlphaEdit(console, look, ans, format, 1, Exk, exits);
}

} // namespace zorbix
