/*
 * Shows a framed prompt with text lines around one edit field and returns what the field editor
 * reports. The layout is worked out and checked in full before the first drawing, so a refusal
 * leaves the screen as it was. After that the box is drawn before the lines and the field frame,
 * which lie on top of it, and the cursor is placed last because the editors start from it.
 */
#include "fieldedit/dialog_box.h"

#include <algorithm>
#include <vector>

#include "fieldedit/alpha_edit.h"
#include "fieldedit/numeric_edit.h"
#include "ui/box.h"
#include "ui/msg_line.h"
#include "video/cells.h"

namespace zorbix {

DialogAnswer DialogBox(Console& console, const DialogLayout& layout,
                       std::span<const std::string> lines, const std::string& ans,
                       const std::string& format)
{
    Screen& screen = console.screen;
    const DialogAnswer refused{ans, FieldExit::None};
    const int count = static_cast<int>(lines.size());
    const int above = layout.lines_above, below = count - above;
    const int length = layout.field_length;
    const Colors frame = layout.frame, text = layout.text;
    // Two rows for the box's own frame and three for the framed field: two lines give a height of
    // 7.
    const int h = above + below + 5;
    if (h > 25 || length < 1 || above < 0 || below < 0)
        return refused;
    int top = 1;
    bool shadow = true;
    switch (layout.placement) {
    case Placement::Top: top = 1; break;
    case Placement::Centre: top = Half(25 - h); break;
    case Placement::Bottom:
        // A height of 7 starts at row 19 and ends on row 25, which leaves no row for a shadow.
        top = 26 - h;
        shadow = false;
        break;
    }

    std::vector<std::string> trimmed(lines.begin(), lines.end());
    // Starts at the field length, so the box is wide enough for the field even when the lines are
    // short.
    int w = length;
    for (std::string& line : trimmed) {
        trim(line);
        w = std::max(w, static_cast<int>(line.size()));
    }
    const int left = Half(76 - w);
    // A box that would start off the screen (a centred one of 24 or 25 rows) or run past
    // column 80 is refused. The saved area reaches past the box and its shadow; only what
    // of it lies on the screen is saved (placement 2 always reaches past row 25).
    if (top < 1 || top + h - 1 > kScreenRows || left < 1 || left + w + 3 > kScreenCols)
        return refused;
    SavedRegion under_box(screen, top, left, top + h + 2, left + w + 6);

    DrawBox(screen, {.row = top, .col = left, .width = w + 4, .height = h},
            {.border = 1, .frame = frame, .fill = 1, .inside = text, .shadow = shadow});
    for (int m = 1; m <= above; ++m) {
        const std::string& line = trimmed[static_cast<size_t>(m - 1)];
        pnc(screen, line, top + m, left + Half(w + 4 - static_cast<int>(line.size())), text.fg,
            text.bg);
    }
    for (int m = 1; m <= below; ++m) {
        const std::string& line = trimmed[static_cast<size_t>(above + m - 1)];
        // The lower lines skip the three rows of the field's frame: with one line above, they
        // begin at top + 5.
        pnc(screen, line, top + above + m + 3, left + Half(w + 4 - static_cast<int>(line.size())),
            text.fg, text.bg);
    }
    const int field_col = Half(80 - length);
    DrawBox(screen,
            {.row = top + above + 1, .col = field_col - 1, .width = length + 2, .height = 3},
            {.border = 1, .frame = frame});
    console.Locate(top + above + 2, field_col);

    const std::string used =
        format.empty() ? std::string(static_cast<size_t>(length), '#') : format;
    const FieldLook look{.colors = text};
    const ExitKeys exits{.enter = true, .tab = true, .esc = true};
    const FieldEntry entry = used.find('.') != std::string::npos
                                 ? NumericEdit(console, look, ans, used, exits)
                                 : AlphaEdit(console, look, ans, used, CaseMode::Upper, exits);
    return {entry.text, entry.exit};
}

} // namespace zorbix
