#include "ui/msg_box.h"

namespace zorbix {

void MsgBox(Console& console, std::span<std::string> lines, int n, int border, int frame_fg,
            int frame_bg, int text_fg, int text_bg)
{
    (void)console, (void)lines, (void)n, (void)border, (void)frame_fg, (void)frame_bg;
    (void)text_fg, (void)text_bg;
}

void AskBox(Console& console, std::span<std::string> lines, int n, int border, int placement,
            int frame_fg, int frame_bg, int text_fg, int text_bg, const std::string& prompt,
            std::string& keys)
{
    (void)console, (void)lines, (void)n, (void)border, (void)placement, (void)frame_fg;
    (void)frame_bg, (void)text_fg, (void)text_bg, (void)prompt, (void)keys;
}

int SelectFromList(Console& console, std::span<std::string> list, int n, int rows, int& width,
                   int fg, int bg, int highlight_bg)
{
    (void)console, (void)list, (void)n, (void)rows, (void)fg, (void)bg, (void)highlight_bg;
    ++width;
    return n > 0 ? 1 : 0;
}

} // namespace zorbix
