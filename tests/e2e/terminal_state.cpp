/*
 * Builds grids of terminal cells from several sources and compares them. Expected computes the
 * grid from the program's own Screen for a terminal type, while ParseTmux and ParseScreensText
 * read one from a tmux capture or a text dump. Both parsers pass cells through Shown, so reverse
 * video is already resolved into colours, and Difference passes both sides through Look, so that
 * line-drawing letters and Unicode boxes compare equal. WaitForPane repeats ReadPane and
 * Difference until nothing differs or time runs out. Colours are palette numbers, with -1 for the
 * default and -2 for a direct colour.
 */
#include "e2e/terminal_state.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "e2e/tmux_session.h"
#include "formats/cp437.h"
#include "formats/narrow_glyph.h"

namespace zorbix::test {
namespace {

// DOS colour numbers to ANSI ones.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Takes a 1-based row and column and does no check of its own; the parsers test both against the
// surface before they call it, as their input may be larger.
TermCell& At(TermState& state, int row, int col)
{
    return state.cells[static_cast<size_t>(Screen::Index(row, col))];
}

std::string Describe(const TermCell& c)
{
    // An unknown cell holds only the defaults of TermCell, which would read like a real blank in
    // the message.
    if (!c.known)
        return "(not shown)";
    std::ostringstream out;
    out << "'" << c.ch << "'" << (c.acs ? " acs" : "") << " fg " << c.fg << " bg " << c.bg
        << (c.bold ? " bold" : "") << (c.blink ? " blink" : "") << (c.other ? " +attribute" : "");
    return out.str();
}

// Select Graphic Rendition parameters onto `pen`, and reverse video onto `reverse`.
void Sgr(const std::string& params, TermCell& pen, bool& reverse)
{
    std::vector<int> p;
    std::stringstream in(params);
    std::string item;
    // An empty parameter counts as 0, so "1;;5" gives 1, 0, 5: bold, reset, blink.
    while (std::getline(in, item, ';'))
        p.push_back(item.empty() ? 0 : std::atoi(item.c_str()));
    // A bare ESC[m has no parameters at all and means a reset; without this the old colours would
    // stay.
    if (p.empty())
        p.push_back(0);
    for (size_t i = 0; i < p.size(); ++i) {
        const int v = p[i];
        if (v == 0) {
            // The character set is chosen by its own escapes, not by SGR, so a reset must leave it
            // as it was.
            const bool acs = pen.acs;
            pen = TermCell{};
            pen.acs = acs;
            reverse = false;
        } else if (v == 1) {
            pen.bold = true;
        } else if (v == 22) {
            pen.bold = false;
        } else if (v == 7 || v == 27) {
            // Reverse stays apart from the pen, whose colours are kept unswapped: a colour set
            // while reverse is on still goes to its own field, and Shown swaps them for each cell.
            reverse = v == 7;
        } else if (v == 2 || v == 3 || v == 4 || v == 8 || v == 9 || v == 53) {
            pen.other = true;
        } else if (v == 5) {
            pen.blink = true;
        } else if (v == 25) {
            pen.blink = false;
        } else if (v >= 30 && v <= 37) {
            pen.fg = v - 30;
        } else if (v == 39) {
            pen.fg = -1;
        } else if (v >= 40 && v <= 47) {
            pen.bg = v - 40;
        } else if (v == 49) {
            pen.bg = -1;
        } else if (v >= 90 && v <= 97) {
            // Bright colours follow the first eight: 91 becomes 9, as 38;5;9 would.
            pen.fg = v - 90 + 8;
        } else if (v >= 100 && v <= 107) {
            pen.bg = v - 100 + 8;
        } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (v == 38 ? pen.fg : pen.bg) = p[i + 2];
            // Steps over the parameters just used. In 38;5;4 the 5 would otherwise be taken for
            // blink and the 4 for an underline.
            i += 2;
        } else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
            (v == 38 ? pen.fg : pen.bg) = -2; // a direct colour: never one of ours
            i += 4;
        }
    }
}

// A cell as it shows: in reverse video its colours swapped (a default colour, which no cell of
// the program has, then as an attribute of its own).
TermCell Shown(TermCell c, bool reverse)
{
    if (!reverse)
        return c;
    // The swap alone would lose a reversed blank in default colours, since -1 and -1 look the same
    // either way round; `other` keeps it different from a plain one.
    std::swap(c.fg, c.bg);
    if (c.fg < 0 || c.bg < 0)
        c.other = true;
    return c;
}

} // namespace

TermState Expected(const Screen& screen, const TermType& type)
{
    TermState state;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int col = 1; col <= kScreenCols; ++col) {
            const Cell& cell = screen.At(row, col);
            TermCell& t = At(state, row, col);
            if (type.utf8) {
                t.ch = Cp437ToUtf8(cell.ch);
            } else if (cell.ch >= 32 && cell.ch <= 126) {
                t.ch = std::string(1, static_cast<char>(cell.ch));
            } else {
                const NarrowGlyph g = NarrowGlyphOf(cell.ch);
                t.acs = g.acs != 0;
                t.ch = std::string(1, t.acs ? g.acs : g.stand_in);
            }
            // The low four bits are the foreground, the next three the background, the top one
            // blink. Attribute 0x1F gives background 1, which is ANSI 4, and foreground 15:
            // palette 15 with 256 colours, but 7 and bold with 8.
            const int fg = cell.attr & 15;
            t.blink = (cell.attr & 0x80) != 0;
            t.bold = fg >= 8 && type.colours < 16;
            // With no colours both stay at -1, and only bold and blink are left to tell cells
            // apart.
            if (type.colours > 0) {
                t.fg = kAnsi[fg & 7] + (fg >= 8 && type.colours >= 16 ? 8 : 0);
                t.bg = kAnsi[(cell.attr >> 4) & 7];
            }
        }
    }
    state.cursor_visible = screen.cursor.visible;
    state.cursor_row = screen.cursor.row;
    state.cursor_col = screen.cursor.col;
    // A steady block for a full-height cursor, else a steady underline; where the terminal has
    // no shape to set, none is ever sent.
    const bool block = screen.cursor.first <= 1 && screen.cursor.last >= 7;
    state.cursor_shape = !type.has_shape ? 0 : screen.cursor.visible ? (block ? 2 : 4) : -1;
    return state;
}

TermState ParseTmux(const std::string& capture, int cursor_x, int cursor_y, bool cursor_flag)
{
    TermState state;
    // Only cells that the capture really contains become known again below; the rest are left for
    // Difference to judge.
    for (TermCell& c : state.cells)
        c.known = false;
    // Pen and reverse live outside the row loop, so attributes set on one row still hold on the
    // next.
    TermCell pen;
    bool reverse = false;
    std::istringstream lines(capture);
    std::string line;
    for (int row = 1; row <= kScreenRows && std::getline(lines, line); ++row) {
        int col = 1;
        for (size_t i = 0; i < line.size();) {
            const auto byte = static_cast<unsigned char>(line[i]);
            if (byte == 0x1B && i + 1 < line.size() && line[i + 1] == '[') {
                // Finds the letter that ends the sequence. Only 'm' changes the pen, other
                // sequences are skipped, and one with no end gives up the rest of the row.
                const size_t end = line.find_first_of("ABCDEFGHJKmhlr", i + 2);
                if (end == std::string::npos)
                    break;
                if (line[end] == 'm')
                    Sgr(line.substr(i + 2, end - i - 2), pen, reverse);
                i = end + 1;
            } else if (byte == 0x1B && i + 2 < line.size() && line[i + 1] == '(') {
                pen.acs = line[i + 2] == '0';
                i += 3;
            } else if (byte == 0x0E || byte == 0x0F) {
                pen.acs = byte == 0x0E;
                ++i;
            } else if (byte < 0x20) {
                ++i;
            } else {
                // The lead byte gives the length of the UTF-8 character: 0xE2 means three bytes.
                // Each character takes one column, whatever its length.
                const size_t len = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
                if (col <= kScreenCols) {
                    TermCell& c = At(state, row, col);
                    // The pen's own `ch` is a blank, so the character has to be set after this
                    // copy.
                    c = Shown(pen, reverse);
                    c.ch = line.substr(i, len);
                    c.known = true;
                }
                ++col;
                i += len;
            }
        }
    }
    state.cursor_visible = cursor_flag;
    // tmux counts the cursor from 0. The shape is not among its inputs here and stays -1, which
    // Difference does not compare.
    state.cursor_row = cursor_y + 1;
    state.cursor_col = cursor_x + 1;
    return state;
}

std::vector<TermState> ParseScreensText(const std::string& text)
{
    std::vector<TermState> screens;
    std::istringstream lines(text);
    std::string word;
    while (lines >> word) {
        if (word != "screen")
            break;
        TermState state;
        int cols = 0, rows = 0, x = 0, y = 0, hidden = 0;
        // The header gives size, cursor and shape, and then come four words for each cell, row by
        // row. Reading goes by words, so line breaks do not matter.
        lines >> cols >> rows >> x >> y >> hidden >> state.cursor_shape;
        state.cursor_col = x + 1;
        state.cursor_row = y + 1;
        state.cursor_visible = hidden == 0;
        for (int row = 1; row <= rows; ++row) {
            for (int col = 1; col <= cols; ++col) {
                TermCell c;
                std::string fg, bg, attrs, hex;
                lines >> fg >> bg >> attrs >> hex;
                c.fg = fg.rfind("rgb", 0) == 0 ? -2 : std::atoi(fg.c_str());
                c.bg = bg.rfind("rgb", 0) == 0 ? -2 : std::atoi(bg.c_str());
                c.bold = attrs.find('b') != std::string::npos;
                c.blink = attrs.find('k') != std::string::npos;
                c.other = attrs.find_first_of("diuhso") != std::string::npos;
                c.ch.clear();
                // Two hex digits make one byte: "e29688" becomes the three UTF-8 bytes of the full
                // block.
                for (size_t i = 0; i + 1 < hex.size(); i += 2)
                    c.ch += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
                c = Shown(c, attrs.find('r') != std::string::npos);
                // Cells beyond the surface still have to be read, or the next header would be
                // lost; they are only counted when they show something.
                if (row <= kScreenRows && col <= kScreenCols)
                    At(state, row, col) = c;
                else if (c.ch != " " || c.fg != -1 || c.bg != -1 || c.bold || c.blink || c.other)
                    ++state.marked_outside;
            }
        }
        screens.push_back(state);
    }
    return screens;
}

namespace {

// A cell as it looks: the line-drawing set leaves the space, capitals, digits and most
// punctuation alone, and its box pieces are the Unicode ones (a program may send either; the
// terminal shows the same).
TermCell Look(TermCell c)
{
    if (!c.acs)
        return c;
    // These characters look the same in either set, so dropping `acs` lets a "-" drawn in
    // line-drawing mode match a plain one.
    if (c.ch.size() == 1 && c.ch[0] >= 0x20 && c.ch[0] <= 0x5e) {
        c.acs = false;
        return c;
    }
    static const std::map<std::string, std::string> kBoxes = {
        {"q", "\u2500"}, {"x", "\u2502"}, {"l", "\u250c"}, {"k", "\u2510"},
        {"m", "\u2514"}, {"j", "\u2518"}, {"t", "\u251c"}, {"u", "\u2524"},
        {"w", "\u252c"}, {"v", "\u2534"}, {"n", "\u253c"}};
    // A letter that is not in the table keeps `acs` and so matches only the same letter in the
    // line-drawing set.
    if (const auto it = kBoxes.find(c.ch); it != kBoxes.end()) {
        c.ch = it->second;
        c.acs = false;
    }
    return c;
}

} // namespace

std::string Difference(const TermState& expected, const TermState& actual, bool bce)
{
    std::ostringstream out;
    // The position counts only when both cursors show; a hidden one may stand anywhere.
    if (expected.cursor_visible != actual.cursor_visible)
        out << "cursor " << (expected.cursor_visible ? "hidden, should show" : "shows, should be hidden")
            << "\n";
    else if (expected.cursor_visible && (expected.cursor_row != actual.cursor_row ||
                                         expected.cursor_col != actual.cursor_col))
        out << "cursor at " << actual.cursor_row << "," << actual.cursor_col << ", should be at "
            << expected.cursor_row << "," << expected.cursor_col << "\n";
    if (expected.cursor_shape >= 0 && actual.cursor_shape >= 0 &&
        expected.cursor_shape != actual.cursor_shape)
        out << "cursor style " << actual.cursor_shape << ", should be " << expected.cursor_shape
            << "\n";
    int shown = 0, differing = 0;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int col = 1; col <= kScreenCols; ++col) {
            const TermCell e = Look(expected.cells[static_cast<size_t>(Screen::Index(row, col))]);
            const TermCell a = Look(actual.cells[static_cast<size_t>(Screen::Index(row, col))]);
            // A blank shows its background, and its foreground where the cursor stands on it
            // (many terminals draw the cursor in the cell's colours); blink shows nothing.
            const bool blank = e.ch == " " && !e.acs;
            const bool erased_fg = a.fg == -1 && !a.bold;
            // For an expected blank with foreground 7 on 4, a known blank on 4 passes with
            // foreground 7 or the default, but not with 2. An unknown cell never passes for a
            // visible character.
            const bool same =
                a.known ? (blank ? a.ch == " " && !a.acs && !a.other && a.bg == e.bg &&
                                       ((a.fg == e.fg && a.bold == e.bold) || erased_fg)
                                 : a == e)
                        : blank && (bce || e.bg == -1);
            if (same)
                continue;
            ++differing;
            // Describes the first eight cells only, while `differing` goes on counting for the
            // total below.
            if (++shown <= 8)
                out << "cell " << row << "," << col << ": " << Describe(a) << ", should be "
                    << Describe(e) << "\n";
        }
    }
    if (differing > 8)
        out << "... " << differing << " cells differ\n";
    return out.str();
}

TermState ReadPane(const TmuxSession& tmux)
{
    // If tmux answers nothing, these zeros stand: a hidden cursor at row 1, column 1. Cursor and
    // text come from two separate calls, so the pane can change in between; WaitForPane gets past
    // that by reading again.
    int x = 0, y = 0, flag = 0;
    std::sscanf(tmux.Format("#{cursor_x} #{cursor_y} #{cursor_flag}").c_str(), "%d %d %d", &x, &y,
                &flag);
    return ParseTmux(tmux.Capture(true), x, y, flag != 0);
}

std::string WaitForPane(const TmuxSession& tmux, const TermState& expected, bool bce)
{
    std::string difference;
    // Each poll overwrites `difference`, and WaitFor tries once more after its timeout, so what is
    // returned describes the last pane read.
    tmux.WaitFor([&] {
        difference = Difference(expected, ReadPane(tmux), bce);
        return difference.empty();
    });
    return difference;
}

} // namespace zorbix::test
