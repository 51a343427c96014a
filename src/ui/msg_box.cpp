#include "ui/msg_box.h"

#include <algorithm>

#include "platform/ascii.h"
#include "ui/box.h"
#include "ui/msg_line.h"
#include "video/cells.h"

namespace zorbix {
namespace {


int Length(const std::string& text) { return static_cast<int>(text.size()); }

// Trims lines 1 ... n in place and gives the length of the longest.
int TrimLines(std::span<std::string> lines, int n)
{
    int longest = 0;
    for (int i = 1; i <= n; ++i) {
        trim(lines[i]);
        longest = std::max(longest, Length(lines[i]));
    }
    return longest;
}

void PrintLines(Screen& screen, std::span<std::string> lines, int n, int top, int left, int w,
                int fg, int bg)
{
    for (int i = 1; i <= n; ++i)
        pnc(screen, lines[i], top + i + 1, left + Half(w - Length(lines[i])), fg, bg);
}

// Where a pick list stands: the first entry shown and the line of the highlight (1-based).
struct ListPosition {
    int first = 1, cur = 1;
};

// Up, Down, PgUp, PgDn, Home and End; whatever the key, the position is then kept inside the
// window and the n entries.
void MoveInList(ListPosition& at, Key key, int rows, int n)
{
    if (key == kUp) {
        --at.cur;
    } else if (key == kDown) {
        ++at.cur;
    } else if (key == kPgDn) {
        at.first += rows;
    } else if (key == kPgUp) {
        at.first -= rows;
    } else if (key == kEnd) {
        at.first = n - rows + 1;
        at.cur = rows;
    } else if (key == kHome) {
        at.first = 1;
        at.cur = 1;
    }
    if (at.cur < 1) {
        --at.first;
        at.cur = 1;
    }
    if (at.cur > rows) {
        ++at.first;
        at.cur = rows;
    }
    if (at.first + rows - 1 > n)
        at.first = n - rows + 1;
    if (at.cur > n)
        at.cur = n;
    if (at.first < 1)
        at.first = 1;
}

// A message box while it is open: the cursor hidden, the cells under the box and its shadow
// saved, the lines shown in the box.
class MessageWindow {
  public:
    MessageWindow(Screen& screen, std::span<std::string> lines, int n, const BoxArea& box,
                  const MessageLook& look)
        : hidden_(screen),
          saved_(screen, box.row, box.col, box.row + box.height + 1, box.col + box.width + 1)
    {
        DrawBox(screen, box,
                {.border = look.border,
                 .frame = look.frame,
                 .fill = 1,
                 .inside = look.text,
                 .shadow = true});
        PrintLines(screen, lines, n, box.row, box.col, box.width, look.text.fg, look.text.bg);
    }

  private:
    HiddenCursor hidden_;
    SavedRegion saved_;
};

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
    const int top = std::max(1, Half(24 - h));
    const int left = std::max(1, Half(80 - w));

    const MessageWindow window(console.screen, lines, n,
                               {.row = top, .col = left, .width = w, .height = h}, look);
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
    const int w = std::max(Length(prompt), TrimLines(lines, n)) + 4;
    const int h = n + 6;
    if (w > 80 || h > 24)
        return;
    const int left = std::max(1, Half(80 - w));
    int top = 0;
    switch (placement) {
    case 0: top = 1; break;
    case 1: top = Half(24 - h); break;
    case 2: top = 24 - h; break;
    default: return; // keys is left as it was
    }
    top = std::max(1, top); // a box 23 or 24 high would start in row 0

    Screen& screen = console.screen;
    const MessageWindow window(screen, lines, n, {.row = top, .col = left, .width = w, .height = h},
                               look);
    pnc(screen, prompt, top + n + 3, left + Half(w - Length(prompt)), look.text.bg, look.text.fg);
    for (;;) {
        const Key key = console.ReadKey();
        if (key.length != 1)
            continue; // an extended key never matches
        const char ch = static_cast<char>(AsciiUpper(key.code));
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

    ListPosition at;
    for (bool chosen = false; !chosen;) {
        for (int i = 1; i <= rows; ++i) {
            const int entry = at.first + i - 1;
            console.Locate(top + i + 1, left + 1);
            if (entry > n) {
                console.Color(fg, bg);
                console.Print(std::string(static_cast<size_t>(w), ' '));
                continue;
            }
            if (i == at.cur)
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
            for (int i = 1; mouse.LeftPress() && i <= rows && at.first + i - 1 <= n; ++i) {
                if (!mouse.Inside(top + i + 1, left + 1, top + i + 1, left + w))
                    continue;
                chosen = i == at.cur || mouse.double_click;
                at.cur = i;
            }
        }
        if (key.length != 2 && key.code == kEnter.code)
            chosen = true;
        MoveInList(at, key, rows, n);
    }
    console.Color(7, 0);
    return at.first + at.cur - 1;
}

} // namespace zorbix
