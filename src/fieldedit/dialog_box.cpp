#include "fieldedit/dialog_box.h"

#include <algorithm>

#include "fieldedit/alpha_edit.h"
#include "fieldedit/numeric_edit.h"
#include "ui/box.h"
#include "ui/msg_line.h"
#include "video/cells.h"

namespace zorbix {

void DialogBox(Console& console, std::array<std::string, 21>& dg, int linesAbove, int linesBelow,
               int fieldLength, int ff, int Fb, int Nf, int Nb, int placement, std::string& ans,
               std::string& format, int& Exk)
{
    Screen& screen = console.screen;
    const int h = linesAbove + linesBelow + 5;
    if (h > 25 || fieldLength < 1 || linesAbove < 0 || linesBelow < 0)
        return;
    int top = 0;
    int shadow = 1;
    if (placement == 0) {
        top = 1;
    } else if (placement == 1) {
        top = Half(25 - h);
    } else if (placement == 2) {
        top = 26 - h;
        shadow = 0;
    } else {
        return;
    }

    int w = fieldLength;
    for (int line = 1; line <= linesAbove + linesBelow; ++line) {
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

    DrawBox(screen, top, left, w + 4, h, 1, ff, Fb, 1, Nf, Nb, shadow);
    for (int m = 1; m <= linesAbove; ++m) {
        const std::string& line = dg[m];
        pnc(screen, line, top + m, left + Half(w + 4 - static_cast<int>(line.size())), Nf, Nb);
    }
    for (int m = 1; m <= linesBelow; ++m) {
        const std::string& line = dg[linesAbove + m];
        pnc(screen, line, top + linesAbove + m + 3,
            left + Half(w + 4 - static_cast<int>(line.size())), Nf, Nb);
    }
    const int field_col = Half(80 - fieldLength);
    DrawBox(screen, top + linesAbove + 1, field_col - 1, fieldLength + 2, 3, 1, ff, Fb, 0, Nf, Nb,
            0);
    console.Locate(top + linesAbove + 2, field_col);

    if (format.empty())
        format = std::string(static_cast<size_t>(fieldLength), '#');
    if (format.find('.') != std::string::npos)
        ans = NumericEdit(console, 0, Nf, Nb, ans, format, Exk, 0, 0, 0, 0, 1, 1, 1);
    else
        ans = AlphaEdit(console, 0, Nf, Nb, ans, format, 1, Exk, 0, 0, 0, 0, 1, 1, 1, 0);
}

} // namespace zorbix
