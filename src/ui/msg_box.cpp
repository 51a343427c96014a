#include "ui/msg_box.h"

#include <algorithm>

#include "ui/box.h"
#include "ui/msg_line.h"
#include "video/cells.h"

namespace zorbix {
namespace {

uint8_t Upper(uint8_t ch) { return ch >= 'a' && ch <= 'z' ? static_cast<uint8_t>(ch - 32) : ch; }

int Length(const std::string& text) { return static_cast<int>(text.size()); }

// Trims lines 1 ... n in place and gives the length of the longest.
int TrimLines(std::span<std::string> lines, int n)
{
    int longest = 0;
    for (int i = 1; i <= n; ++i) {
        trim(lines[i]);
        longest = Maximum(longest, Length(lines[i]));
    }
    return longest;
}

void PrintLines(Screen& screen, std::span<std::string> lines, int n, int top, int left, int w,
                int fg, int bg)
{
    for (int i = 1; i <= n; ++i)
        pnc(screen, lines[i], top + i + 1, left + Half(w - Length(lines[i])), fg, bg);
}

} // namespace

void MsgBox(Console& console, std::span<std::string> lines, int n, const MessageLook& look)
{
    if (n < 0 || n > static_cast<int>(lines.size()) - 1)
        return; // the list has fewer lines than asked for
    const int w = TrimLines(lines, n) + 4;
    const int h = n + 4;
    if (w > 80 || h > 24)
        return;
    // A box 79 or 80 wide or 23 or 24 high would start in column or row 0; it starts in 1.
    const int top = Maximum(1, Half(24 - h));
    const int left = Maximum(1, Half(80 - w));

    Screen& screen = console.screen;
    HiddenCursor hidden(screen);
    SavedRegion saved(screen, top, left, top + h + 1, left + w + 1);
    DrawBox(screen, {.row = top, .col = left, .width = w, .height = h},
            {.border = look.border,
             .frame = look.frame,
             .fill = 1,
             .inside = look.text,
             .shadow = true});
    PrintLines(screen, lines, n, top, left, w, look.text.fg, look.text.bg);
    WaitForKeyOrClick(console); // any key closes it, extended keys too
}

void WaitForKeyOrClick(Console& console)
{
    for (;;) {
        const Input input = console.ReadInput();
        if (!input.is_mouse || input.mouse.Press())
            return; // a release or the wheel is not a click
    }
}

void AskBox(Console& console, std::span<std::string> lines, int n, const MessageLook& look,
            int placement, const std::string& prompt, std::string& keys)
{
    const std::string accepted = keys;
    n = std::clamp(n, 0, static_cast<int>(lines.size()) - 1);
    const int w = Maximum(Length(prompt), TrimLines(lines, n)) + 4;
    const int h = n + 6;
    if (w > 80 || h > 24)
        return;
    const int left = Maximum(1, Half(80 - w));
    int top = 0;
    switch (placement) {
    case 0: top = 1; break;
    case 1: top = Half(24 - h); break;
    case 2: top = 24 - h; break;
    default: return; // keys is left as it was
    }
    top = Maximum(1, top); // a box 23 or 24 high would start in row 0

    Screen& screen = console.screen;
    HiddenCursor hidden(screen);
    SavedRegion saved(screen, top, left, top + h + 1, left + w + 1);
    DrawBox(screen, {.row = top, .col = left, .width = w, .height = h},
            {.border = look.border,
             .frame = look.frame,
             .fill = 1,
             .inside = look.text,
             .shadow = true});
    PrintLines(screen, lines, n, top, left, w, look.text.fg, look.text.bg);
    pnc(screen, prompt, top + n + 3, left + Half(w - Length(prompt)), look.text.bg, look.text.fg);
    for (;;) {
        const Key key = console.ReadKey();
        if (key.length != 1)
            continue; // an extended key never matches
        const char ch = static_cast<char>(Upper(key.code));
        if (accepted.find(ch) != std::string::npos) {
            keys = std::string(1, ch);
            return;
        }
    }
}

int SelectFromList(Console& console, std::span<std::string> list, int n, int rows, int& width,
                   int fg, int bg, int highlight_bg)
{
    Screen& screen = console.screen;
    n = std::clamp(n, 0, static_cast<int>(list.size()) - 1);
    ++width;
    const int w = width;
    console.Color(fg, bg);

    SavedRegion banner(screen, 21, 5, 23, 75);
    DrawFrame(screen, 21, 5, 23, 75, 2, 0);
    FillRegion(screen, 21, 5, 23, 75, 0, 1, 0, 7);
    CenterPrint(screen, "                   Select From List and Press Enter                  ", 22,
                0, 7);
    console.ShowCursor(false); // left hidden: the callers decide when it comes back

    for (int i = 1; i <= n; ++i)
        if (Length(list[i]) < w)
            list[i].resize(static_cast<size_t>(w), ' ');

    const int left = 40 - Half(w);
    const int top = Half(23 - rows);
    SavedRegion window(screen, top + 1, left, top + rows + 3, left + w + 3);
    DrawBox(screen, {.row = top + 1, .col = left, .width = w + 2, .height = rows + 2},
            {.border = 2, .frame = {fg, bg}, .fill = 1, .inside = {fg, bg}, .shadow = true});

    int cur = 1, first = 1;
    for (bool chosen = false; !chosen;) {
        for (int i = 1; i <= rows; ++i) {
            const int entry = first + i - 1;
            console.Locate(top + i + 1, left + 1);
            if (entry > n) {
                console.Color(fg, bg);
                console.Print(std::string(static_cast<size_t>(w), ' '));
                continue;
            }
            if (i == cur)
                console.Color(bg + 8, highlight_bg);
            else
                console.Color(fg, bg);
            // cut to the window so that a long entry cannot draw over the frame and beyond
            console.Print(list[entry].substr(0, static_cast<size_t>(w)));
        }
        const Input input = console.ReadInput();
        Key key = input.key;
        if (input.is_mouse) {
            const Mouse& mouse = input.mouse;
            if (mouse.Wheel())
                key = mouse.action == Mouse::Action::WheelUp ? kUp : kDown;
            // a click on an entry highlights it; on the highlighted one it chooses, as Enter
            for (int i = 1; mouse.LeftPress() && i <= rows && first + i - 1 <= n; ++i) {
                if (!mouse.Inside(top + i + 1, left + 1, top + i + 1, left + w))
                    continue;
                chosen = i == cur || mouse.double_click;
                cur = i;
            }
        }
        if (key.length == 2) {
            switch (key.code) {
            case 72: // Up
                --cur;
                break;
            case 80: // Down
                ++cur;
                break;
            case 81: // PgDn
                first += rows;
                break;
            case 73: // PgUp
                first -= rows;
                break;
            case 79: // End
                first = n - rows + 1;
                cur = rows;
                break;
            case 71: // Home
                first = 1;
                cur = 1;
                break;
            default: break;
            }
        } else if (key.code == 13) {
            chosen = true;
        }
        if (cur < 1) {
            --first;
            cur = 1;
        }
        if (cur > rows) {
            ++first;
            cur = rows;
        }
        if (first + rows - 1 > n)
            first = n - rows + 1;
        if (cur > n)
            cur = n;
        if (first < 1)
            first = 1;
    }
    console.Color(7, 0);
    return first + cur - 1;
}

} // namespace zorbix
