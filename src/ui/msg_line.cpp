#include "ui/msg_line.h"

#include "formats/text.h"
#include "video/cells.h"

namespace zorbix {

int Half(int x)
{
    int q = x / 2;
    if (x % 2 != 0 && x < 0)
        --q; // floor, so that q and q + 1 are the two neighbours of x / 2
    if (x % 2 == 0)
        return q;
    return q % 2 == 0 ? q : q + 1;
}

void MsgLine(Screen& screen, const std::string& text, int row, int fg, int bg)
{
    pnc(screen, std::string(77, ' '), row, 2, fg, bg); // columns 1, 79 and 80 stay
    const int col = (80 - static_cast<int>(text.size())) / 2;
    pnc(screen, text, row, col, fg, bg);
}

void CenterPrint(Screen& screen, const std::string& text, int row, int fg, int bg)
{
    pnc(screen, text, row, Half(80 - static_cast<int>(text.size())), fg, bg);
}

void trim(std::string& text) { text = Stripped(text); }

} // namespace zorbix
