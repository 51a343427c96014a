#include "ui/menu.h"

#include <algorithm>
#include <vector>

#include "formats/text.h"
#include "platform/ascii.h"
#include "ui/box.h"
#include "ui/msg_line.h"
#include "ui/pick.h"
#include "video/cells.h"
#include "formats/fatal.h"

namespace zorbix {
namespace {

bool IsCapital(uint8_t ch) { return ch >= 'A' && ch <= 'Z'; }

struct BarItem {
    int position;     // screen column of its first character
    uint8_t key;      // the initial
    std::string text; // its characters without blanks, at most 40
};

// A bar that does not fit its row ends the program, with the message on the screen too.
[[noreturn]] void RefuseLongBar(Console& console)
{
    const std::string line1 = "Cannot create menu - String too long";
    const std::string line2 = "Please shorten length of either Menu$ or Col";
    console.ShowCursor(true);
    console.Locate(10, 20);
    console.Print(line1);
    console.Locate(11, 20);
    console.Print(line2);
    throw Fatal(line1 + "\n" + line2);
}

// The items as the row just written shows them: each capital letter starts one.
std::vector<BarItem> ReadBarItems(const Console& console, int row, int col, int length)
{
    std::vector<BarItem> items;
    for (int c = col; c < col + length; ++c) {
        const uint8_t ch = console.CharAt(row, c);
        if (IsCapital(ch)) {
            items.push_back({c, ch, std::string(1, static_cast<char>(ch))});
        } else if (ch != ' ' && !items.empty()) {
            if (items.back().text.size() < 40)
                items.back().text += static_cast<char>(ch);
        }
    }
    return items;
}

} // namespace

int BarMenu(Console& console, int row, int col, const std::string& menu, const MenuLook& look,
            int start)
{
    const int fg = look.colors.fg, bg = look.colors.bg, hot = look.hot;
    const int length = static_cast<int>(menu.size());
    if (length + col > 80)
        RefuseLongBar(console);
    pnc(console.screen, menu, row, col, fg, bg);
    const std::vector<BarItem> items = ReadBarItems(console, row, col, length);
    if (items.empty())
        return 0; // a bar without a capital letter offers nothing to choose
    const int last = static_cast<int>(items.size());
    int sel = start < 1 ? 1 : (start > last ? last : start);

    HiddenCursor hidden(console.screen);
    auto print_at = [&](int at_col, const std::string& text, int f, int b) {
        console.Color(f, b);
        console.Locate(row, at_col);
        console.Print(text);
    };
    auto plain = [&](int s) {
        const BarItem& item = items[s - 1];
        print_at(item.position, TrimEnd(item.text), fg, bg);
        print_at(item.position, std::string(1, static_cast<char>(item.key)), hot, bg);
    };
    auto highlight = [&](int s) {
        const BarItem& item = items[s - 1];
        print_at(item.position, TrimEnd(item.text), 15, hot);
    };
    // The item whose text is shown at `mouse`, or 0.
    auto item_at = [&](const Mouse& mouse) {
        for (int i = 1; i <= last; ++i) {
            const BarItem& item = items[i - 1];
            const int end = item.position + static_cast<int>(TrimEnd(item.text).size()) - 1;
            if (mouse.Inside(row, item.position, row, end))
                return i;
        }
        return 0;
    };
    auto move_to = [&](int i) {
        if (i != sel) {
            plain(sel);
            sel = i;
        }
    };
    for (;;) {
        for (const BarItem& item : items)
            print_at(item.position, std::string(1, static_cast<char>(item.key)), hot, bg);
        highlight(sel);
        const Input input = console.ReadInput();
        Key key = input.key;
        if (input.is_mouse) {
            const PickMouse pick =
                MouseAsKey(input.mouse, {row, 1, row, kScreenCols}, sel, item_at, kLeft, kRight);
            move_to(pick.current);
            key = pick.key;
        }
        if (key == kEnter) {
            highlight(sel);
            return sel;
        }
        if (key.length == 2) {
            move_to(WrapMove(sel, last, key, kLeft, kRight));
            continue;
        }
        const uint8_t ch = AsciiUpper(key.code);
        if (!IsCapital(ch))
            continue; // Escape and the rest mean nothing here
        for (int i = 1; i <= last; ++i) {
            if (items[i - 1].key == ch) {
                plain(sel); // the bar is left showing the chosen item
                highlight(i);
                return i;
            }
        }
    }
}

namespace {

// A pop-up menu being shown: its place and what its title needs.
struct PopLayout {
    MenuPlace place;
    int maxlen = 0;
    std::string name;       // the title without trailing blanks
    bool bracketed = false; // the title stands in the top border, in brackets
    std::string above;      // or on the row above the box, when it is too long for the border
};

PopLayout LayOutPopMenu(std::span<const MenuItem> items, const std::string& title, MenuPlace at)
{
    PopLayout m;
    const int n = static_cast<int>(items.size());
    for (const MenuItem& item : items)
        m.maxlen = std::max(m.maxlen, static_cast<int>(item.label.size()));

    // Kept so that the frame, the shadow and the saved region stay on the screen as well as
    // the item text: right border col + maxlen + 2, shadow to col + maxlen + 4, last saved
    // row row + n + 2.
    if (at.col > 76 - m.maxlen)
        at.col = 76 - m.maxlen;
    if (at.row > 23 - n)
        at.row = 23 - n;
    if (at.col <= 1)
        at.col = Half(80 - m.maxlen);
    if (at.row <= 1)
        at.row = Half(24 - n);
    m.place = at;

    m.name = TrimEnd(title);
    const int bw = m.maxlen + 1;
    m.bracketed = !m.name.empty() && static_cast<int>(m.name.size()) + 2 < bw;
    if (!m.name.empty() && !m.bracketed) {
        m.above = ("|" + m.name + "|").substr(0, static_cast<size_t>(m.maxlen + 4));
        // near the right edge it would run on into the next row, outside the saved region
        m.above =
            m.above.substr(0, static_cast<size_t>(std::max(0, kScreenCols - (at.col + 2) + 1)));
    }
    return m;
}

void DrawPopMenu(Screen& screen, std::span<const MenuItem> items, const PopLayout& m,
                 const MenuLook& look)
{
    const int n = static_cast<int>(items.size());
    const int row = m.place.row, col = m.place.col;
    const int fg = look.colors.fg, bg = look.colors.bg;
    for (int i = 1; i <= n; ++i) { // one blank, the item, blanks up to maxlen + 2
        std::string text = " " + items[static_cast<size_t>(i - 1)].label;
        text.resize(static_cast<size_t>(m.maxlen + 2), ' ');
        pnc(screen, text, row + i, col, fg, bg);
    }
    DrawBox(screen, {.row = row, .col = col - 1, .width = m.maxlen + 4, .height = n + 2},
            {.border = 2, .frame = look.colors, .shadow = true});
    if (m.bracketed) {
        // whole part of bw / 2 - length / 2; positive here, so integer division gives it
        const int at = (col - 1) + (m.maxlen + 1 - static_cast<int>(m.name.size())) / 2;
        pnc(screen, "[" + m.name + "]", row, at, fg + 1, bg);
    } else if (!m.above.empty()) {
        pnc(screen, m.above, row - 1, col + 2, fg, bg);
    }
}

// The first item whose hot key is `ch` (a capital letter or a digit), or 0.
int HotItem(std::span<const MenuItem> items, uint8_t ch)
{
    if (!IsCapital(ch) && !(ch >= '0' && ch <= '9'))
        return 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (AsciiUpper(static_cast<uint8_t>(items[i].hot)) == ch)
            return static_cast<int>(i) + 1;
    return 0;
}

} // namespace

MenuChoice PopMenu(Console& console, MenuPlace at, std::span<const MenuItem> items,
                   const std::string& title, const MenuLook& look, MenuEscape escape)
{
    if (items.empty())
        return {std::nullopt, at}; // nothing to choose from: the place stays as it was
    Screen& screen = console.screen;
    const PopLayout m = LayOutPopMenu(items, title, at);
    const int row = m.place.row, col = m.place.col;
    const int n = static_cast<int>(items.size());
    // The title above can reach one column past the shadow; save that column too.
    const int save_right =
        std::max(col + m.maxlen + 4, col + 2 + static_cast<int>(m.above.size()) - 1);
    HiddenCursor hidden(screen);
    SavedRegion saved(screen, row - 1, col - 1, row + n + 2, save_right);
    DrawPopMenu(screen, items, m, look);

    const int fg = look.colors.fg, bg = look.colors.bg;
    auto bar = [&](int s, int f, int b) {
        const std::string& label = items[static_cast<size_t>(s - 1)].label;
        // without trailing blanks the bar is maxlen + 2 long; with them it is shorter
        const int pad = m.maxlen - static_cast<int>(label.size()) + 1;
        const std::string text = " " + TrimEnd(label) + std::string(static_cast<size_t>(pad), ' ');
        pnc(screen, text, row + s, col, f, b);
    };
    auto item_at = [&](const Mouse& mouse) {
        for (int i = 1; i <= n; ++i)
            if (mouse.Inside(row + i, col, row + i, col + m.maxlen + 1))
                return i;
        return 0;
    };
    // the frame's inside and border; the shadow and the title above are outside
    const PickArea frame{row, col - 1, row + n + 1, col + m.maxlen + 2};
    const MenuChoice escaped{std::nullopt, m.place};
    int sel = 1;
    for (;;) {
        for (int i = 1; i <= n; ++i) {
            const std::string& label = items[static_cast<size_t>(i - 1)].label;
            pnc(screen, label.substr(0, 1), row + i, col + 1, look.hot, bg);
        }
        bar(sel, 15, look.hot);
        const Input input = console.ReadInput();
        Key key = input.key;
        if (input.is_mouse) {
            const PickMouse pick = MouseAsKey(input.mouse, frame, sel, item_at, kUp, kDown);
            if (pick.current != sel) {
                bar(sel, fg, bg);
                sel = pick.current;
            }
            key = pick.key;
        }
        if (key.length == 2) {
            const int next = WrapMove(sel, n, key, kUp, kDown);
            if (next != sel) {
                bar(sel, fg, bg);
                sel = next;
            }
            continue;
        }
        const uint8_t ch = AsciiUpper(key.code);
        if (key == kEnter)
            return {static_cast<size_t>(sel - 1), m.place};
        if (key == kEsc) {
            if (escape == MenuEscape::Returns)
                return escaped;
            continue;
        }
        if (const int i = HotItem(items, ch); i > 0)
            return {static_cast<size_t>(i - 1), m.place};
    }
}

} // namespace zorbix
