/*
 * Draws modal windows over the text screen and holds control in a read loop until an accepted
 * input ends it. Message and question boxes share one path: the lines are trimmed and measured, a
 * box too big for the screen is refused before anything is drawn, and a local MessageWindow saves
 * the cells, draws, and restores them when it leaves scope. The yes/no question is a fixed form of
 * the question box. The pick list saves its two areas itself and redraws its lines before each
 * input.
 */
#include "ui/msg_box.h"

#include <algorithm>
#include <vector>

#include "platform/ascii.h"
#include "ui/box.h"
#include "ui/msg_line.h"
#include "ui/pick.h"
#include "video/cells.h"

namespace zorbix {
namespace {

int Length(const std::string& text) { return static_cast<int>(text.size()); }

// Works on copies, since trim changes its argument in place and the caller's lines are const.
// Boxes are sized from the result, so outer blanks neither widen a box nor shift a centred line.
std::vector<std::string> Trimmed(std::span<const std::string> lines)
{
    std::vector<std::string> trimmed(lines.begin(), lines.end());
    for (std::string& line : trimmed)
        trim(line);
    return trimmed;
}

// 0 when there are no lines, which gives MsgBox an empty box 4 wide and 4 high.
int Longest(const std::vector<std::string>& lines)
{
    int longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, Length(line));
    return longest;
}

// A message box while it is open: the cursor hidden, the cells under the box and its shadow
// saved, the lines shown in the box.
class MessageWindow {
  public:
    MessageWindow(Screen& screen, const std::vector<std::string>& lines, const BoxArea& box,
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
        // Skips the border and one blank row. With a longest line of 20 the box is 24 wide and
        // starts in column 28, so that line starts at 28 + Half(4) = 30, one blank inside the
        // border.
        int row = box.row + 2;
        for (const std::string& line : lines)
            pnc(screen, line, row++, box.col + Half(box.width - Length(line)), look.text.fg,
                look.text.bg);
    }

  private:
    // Both members are set up before the constructor body draws, so saved_ holds the screen
    // without the box.
    HiddenCursor hidden_;
    SavedRegion saved_;
};

} // namespace

void MsgBox(Console& console, std::span<const std::string> lines, const MessageLook& look)
{
    const std::vector<std::string> shown = Trimmed(lines);
    const int n = static_cast<int>(shown.size());
    const int w = Longest(shown) + 4;
    const int h = n + 4;
    // Frame and margins take 4 each way, so lines up to 76 wide and up to 20 of them still fit.
    if (w > 80 || h > 24)
        return;
    // A box 79 or 80 wide or 23 or 24 high would start in column or row 0; it starts in 1.
    const int top = std::max(1, Half(24 - h));
    const int left = std::max(1, Half(80 - w));

    // Must be a named local: a temporary would put the screen back before the wait for a key.
    const MessageWindow window(console.screen, shown,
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

std::optional<char> AskBox(Console& console, std::span<const std::string> lines,
                           const MessageLook& look, Placement placement, const std::string& prompt,
                           const std::string& keys)
{
    const std::vector<std::string> shown = Trimmed(lines);
    const int n = static_cast<int>(shown.size());
    const int w = std::max(Length(prompt), Longest(shown)) + 4;
    // Two rows more than MsgBox: the prompt and the blank row under it.
    const int h = n + 6;
    if (w > 80 || h > 24)
        return std::nullopt;
    const int left = std::max(1, Half(80 - w));
    int top = 1;
    switch (placement) {
    case Placement::Top: top = 1; break;
    case Placement::Centre: top = Half(24 - h); break;
    // The bottom border lands on row 23 and the shadow on row 24: h = 10 gives top = 14.
    case Placement::Bottom: top = 24 - h; break;
    }
    top = std::max(1, top); // a box 23 or 24 high would start in row 0

    Screen& screen = console.screen;
    const MessageWindow window(screen, shown, {.row = top, .col = left, .width = w, .height = h},
                               look);
    pnc(screen, prompt, top + n + 3, left + Half(w - Length(prompt)), look.text.bg, look.text.fg);
    for (;;) {
        const Key key = console.ReadKey();
        if (key.length != 1)
            continue; // an extended key never matches
        const char ch = static_cast<char>(AsciiUpper(key.code));
        // The key is already in upper case, so a letter that `keys` holds only in lower case can
        // never match.
        if (keys.find(ch) != std::string::npos)
            return ch;
    }
}

// A box that does not fit gives nullopt, which is not equal to 'Y', so a question that was never
// shown counts as No.
bool AskYesNo(Console& console, std::span<const std::string> lines, const std::string& prompt)
{
    return AskBox(console, lines, {.border = 2, .frame = {0, 7}, .text = {0, 7}}, Placement::Centre,
                  prompt, "YyNn") == 'Y';
}

std::optional<size_t> SelectFromList(Console& console, std::span<const std::string> entries,
                                     int rows, int width, const ListLook& look, ListEscape escape)
{
    Screen& screen = console.screen;
    const int n = static_cast<int>(entries.size());
    const int w = width + 1;
    const int fg = look.colors.fg, bg = look.colors.bg;
    console.Color(fg, bg);

    SavedRegion banner(screen, 21, 5, 23, 75);
    DrawFrame(screen, 21, 5, 23, 75, 2, 0);
    FillRegion(screen, 21, 5, 23, 75, 0, 1, 0, 7);
    CenterPrint(screen, "                   Select From List and Press Enter                  ", 22,
                0, 7);
    console.ShowCursor(false); // left hidden: the callers decide when it comes back

    const int left = 40 - Half(w);
    const int top = Half(23 - rows);
    // Declared after `banner` so that it is restored first: with 12 rows, top is 6 and the shadow
    // falls on row 21, so this buffer can hold banner cells.
    SavedRegion window(screen, top + 1, left, top + rows + 3, left + w + 3);
    DrawBox(screen, {.row = top + 1, .col = left, .width = w + 2, .height = rows + 2},
            {.border = 2, .frame = look.colors, .fill = 1, .inside = look.colors, .shadow = true});
    const PickArea frame{top + 1, left, top + rows + 2, left + w + 1};

    ListPosition at;
    // Gives the line within the window, counted from 1 like at.cur, not the entry's number; 0 on
    // the frame or on blank lines past the last entry.
    auto entry_at = [&](const Mouse& mouse) {
        for (int i = 1; i <= rows && at.first + i - 1 <= n; ++i)
            if (mouse.Inside(top + i + 1, left + 1, top + i + 1, left + w))
                return i;
        return 0;
    };
    for (;;) {
        for (int i = 1; i <= rows; ++i) {
            const int entry = at.first + i - 1;
            console.Locate(top + i + 1, left + 1);
            if (entry > n) {
                console.Color(fg, bg);
                console.Print(std::string(static_cast<size_t>(w), ' '));
                continue;
            }
            if (i == at.cur)
                console.Color(bg + 8, look.highlight_bg);
            else
                console.Color(fg, bg);
            std::string text = entries[static_cast<size_t>(entry - 1)];
            // padded to the window and cut to it, so that a long entry cannot draw over the
            // frame and beyond
            text.resize(static_cast<size_t>(w), ' ');
            console.Print(text);
        }
        const Input input = console.ReadInput();
        Key key = input.key;
        if (input.is_mouse) {
            const PickMouse pick = MouseAsKey(input.mouse, frame, at.cur, entry_at, kUp, kDown);
            key = pick.key;
            // Taken over before the key is tested, so that an Enter made from a click returns the
            // entry the click selected.
            at.cur = pick.current;
        }
        if (key == kEnter)
            break;
        if (key == kEsc && escape == ListEscape::Cancels) {
            console.Color(7, 0);
            return std::nullopt;
        }
        at = MoveInList(at, key, rows, n);
    }
    console.Color(7, 0);
    // Tested only here, so an empty list is still shown and waits for a key.
    if (n == 0)
        return std::nullopt;
    // Both parts count from 1: first = 4 and cur = 3 mean the sixth entry, index 5.
    return static_cast<size_t>(at.first + at.cur - 2);
}

} // namespace zorbix
