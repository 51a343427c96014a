#include "ui/menu.h"

#include <algorithm>
#include <vector>

#include "formats/text.h"
#include "platform/ascii.h"
#include "ui/box.h"
#include "ui/msg_line.h"
#include "video/cells.h"
#include "video/fatal.h"

namespace zorbix {
namespace {

bool IsCapital(uint8_t ch) { return ch >= 'A' && ch <= 'Z'; }

struct BarItem {
    int position;     // screen column of its first character
    uint8_t key;      // the initial
    std::string text; // its characters without blanks, at most 40
};

struct PopItem {
    int position; // screen row of its line
    uint8_t key;  // the character read back from the screen
};

} // namespace

std::string NextToken(Tokenizer& state, const std::string& text, const std::string& delimiters)
{
    if (!text.empty()) {
        state.text = text;
        state.position = 1;
    }
    const std::string& s = state.text;
    auto is_delimiter = [&](size_t pos) {
        return delimiters.find(s[pos - 1]) != std::string::npos;
    };
    size_t pos = state.position; // 1-based
    while (pos <= s.size() && is_delimiter(pos))
        ++pos;
    if (pos > s.size())
        return ""; // nothing left; the position stays where it was
    const size_t start = pos;
    while (pos <= s.size() && !is_delimiter(pos))
        ++pos;
    state.position = pos;
    return s.substr(start - 1, pos - start);
}

namespace {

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
    for (;;) {
        for (const BarItem& item : items)
            print_at(item.position, std::string(1, static_cast<char>(item.key)), hot, bg);
        highlight(sel);
        const Input input = console.ReadInput();
        Key key = input.key;
        if (input.is_mouse) {
            const Mouse& mouse = input.mouse;
            if (mouse.Wheel()) {
                key = mouse.action == Mouse::Action::WheelUp ? kLeft : kRight; // along the bar
            } else {
                // a click highlights an item; a click on the highlighted one chooses it
                const int i = mouse.LeftPress() ? item_at(mouse) : 0;
                if (i == 0)
                    continue;
                const bool chosen = i == sel || mouse.double_click;
                if (i != sel) {
                    plain(sel);
                    sel = i;
                }
                if (chosen) {
                    highlight(sel);
                    return sel;
                }
                continue;
            }
        }
        if (key.length == 2) {
            if (key == kLeft || key == kRight) {
                plain(sel);
                sel = key == kLeft ? (sel == 1 ? last : sel - 1) : (sel == last ? 1 : sel + 1);
            }
            continue;
        }
        const uint8_t ch = AsciiUpper(key.code);
        if (ch == kEnter.code)
            return sel;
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

// A pop-up menu being shown: its items, its place and what its title needs.
struct PopLayout {
    std::vector<std::string> texts;
    int maxlen = 0;
    std::string name;       // the title without trailing blanks
    bool bracketed = false; // the title stands in the top border, in brackets
    std::string above;      // or on the row above the box, when it is too long for the border
};

PopLayout LayOutPopMenu(Tokenizer& tokenizer, const std::string& items, const std::string& title,
                        int& row, int& col)
{
    PopLayout m;
    for (std::string t = NextToken(tokenizer, items, "\\"); !t.empty();
         t = NextToken(tokenizer, "", "\\"))
        m.texts.push_back(t);
    if (m.texts.empty())
        return m; // nothing to show: the position stays as it was
    const int n = static_cast<int>(m.texts.size());
    for (const std::string& t : m.texts)
        m.maxlen = std::max(m.maxlen, static_cast<int>(t.size()));

    // Kept so that the frame, the shadow and the saved region stay on the screen as well as
    // the item text: right border col + maxlen + 2, shadow to col + maxlen + 4, last saved
    // row row + n + 2.
    if (col > 76 - m.maxlen)
        col = 76 - m.maxlen;
    if (row > 23 - n)
        row = 23 - n;
    if (col <= 1)
        col = Half(80 - m.maxlen);
    if (row <= 1)
        row = Half(24 - n);

    m.name = TrimEnd(title);
    const int bw = m.maxlen + 1;
    m.bracketed = !m.name.empty() && static_cast<int>(m.name.size()) + 2 < bw;
    if (!m.name.empty() && !m.bracketed) {
        m.above = ("|" + m.name + "|").substr(0, static_cast<size_t>(m.maxlen + 4));
        // near the right edge it would run on into the next row, outside the saved region
        m.above = m.above.substr(0, static_cast<size_t>(std::max(0, kScreenCols - (col + 2) + 1)));
    }
    return m;
}

// Draws the menu and gives its hot keys: what the screen shows in the items' first column.
std::vector<PopItem> DrawPopMenu(Console& console, const PopLayout& m, int row, int col,
                                 const MenuLook& look)
{
    Screen& screen = console.screen;
    const int n = static_cast<int>(m.texts.size());
    const int fg = look.colors.fg, bg = look.colors.bg;
    for (int i = 1; i <= n; ++i) { // one blank, the item, blanks up to maxlen + 2
        std::string text = " " + m.texts[static_cast<size_t>(i - 1)];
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
    std::vector<PopItem> records;
    for (int r = row + 1; r <= row + n; ++r) {
        const uint8_t ch = console.CharAt(r, col + 1);
        if ((ch >= 47 && ch <= 58) || (ch >= 64 && ch <= 91))
            records.push_back({r, ch});
    }
    return records;
}

} // namespace

int PopMenu(Console& console, Tokenizer& tokenizer, int& row, int& col, const std::string& items,
            const std::string& title, const MenuLook& look, int escape_allowed)
{
    Screen& screen = console.screen;
    const PopLayout m = LayOutPopMenu(tokenizer, items, title, row, col);
    if (m.texts.empty())
        return 0; // nothing to choose from
    const int n = static_cast<int>(m.texts.size());
    // The title above can reach one column past the shadow; save that column too.
    const int save_right =
        std::max(col + m.maxlen + 4, col + 2 + static_cast<int>(m.above.size()) - 1);
    HiddenCursor hidden(screen);
    SavedRegion saved(screen, row - 1, col - 1, row + n + 2, save_right);
    const std::vector<PopItem> records = DrawPopMenu(console, m, row, col, look);
    const int last = static_cast<int>(records.size());

    const int fg = look.colors.fg, bg = look.colors.bg;
    auto bar = [&](int s, int f, int b) {
        const std::string& item = m.texts[static_cast<size_t>(s - 1)];
        // without trailing blanks the bar is maxlen + 2 long; with them it is shorter
        const int pad = m.maxlen - static_cast<int>(item.size()) + 1;
        const std::string text = " " + TrimEnd(item) + std::string(static_cast<size_t>(pad), ' ');
        pnc(screen, text, records[static_cast<size_t>(s - 1)].position, col, f, b);
    };
    int sel = 1;
    for (;;) {
        for (const PopItem& item : records)
            pnc(screen, std::string(1, static_cast<char>(item.key)), item.position, col + 1,
                look.hot, bg);
        if (last > 0)
            bar(sel, 15, look.hot);
        const Input input = console.ReadInput();
        Key key = input.key;
        if (input.is_mouse) {
            const Mouse& mouse = input.mouse;
            if (mouse.Wheel()) {
                key = mouse.action == Mouse::Action::WheelUp ? kUp : kDown;
            } else {
                if (!mouse.LeftPress())
                    continue;
                // the frame's inside and border; the shadow and the title above are outside
                if (!mouse.Inside(row, col - 1, row + n + 1, col + m.maxlen + 2)) {
                    if (escape_allowed == 1)
                        return 0; // as Escape
                    continue;
                }
                for (int i = 1; i <= last; ++i) {
                    const int at = records[static_cast<size_t>(i - 1)].position;
                    if (!mouse.Inside(at, col, at, col + m.maxlen + 1))
                        continue;
                    if (i == sel || mouse.double_click)
                        return i;
                    bar(sel, fg, bg);
                    sel = i;
                }
                continue;
            }
        }
        if (key.length == 2) {
            if ((key == kUp || key == kDown) && last > 0) {
                bar(sel, fg, bg);
                sel = key == kUp ? (sel == 1 ? last : sel - 1) : (sel == last ? 1 : sel + 1);
            }
            continue;
        }
        const uint8_t ch = AsciiUpper(key.code);
        if (ch == kEnter.code)
            return sel;
        if (ch == kEsc.code) {
            if (escape_allowed == 1)
                return 0;
            continue;
        }
        if (IsCapital(ch) || (ch >= '0' && ch <= '9')) {
            for (int i = 1; i <= last; ++i)
                if (records[static_cast<size_t>(i - 1)].key == ch)
                    return i;
        }
    }
}

} // namespace zorbix
