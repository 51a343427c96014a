// The terminal backend's own output stage on a pseudo-terminal: random frames, one after the
// other, are replayed in a small model of xterm (the sequences of its terminfo entry, autowrap,
// back-colour erase, the line-drawing set); after every frame the model must show the cells and
// the cursor, a blank in its own colours. The journeys check the same on real terminals; this
// reaches the corners they miss.
#include "video/ncurses_terminal.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "formats/cp437.h"
#include "recording_pty.h"
#include "formats/narrow_glyph.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace zorbix {
namespace {

// What a character sent in the line-drawing set shows: the VT100 set from 0x5f on, and where
// `arrows` (the Linux console, screen) also the arrows and the block; anything else as itself.
char32_t LineSetGlyph(char32_t u, bool arrows)
{
    static const std::u32string kDec = U"\u00a0\u25c6\u2592\u2409\u240c\u240d\u240a\u00b0"
                                       U"\u00b1\u2424\u240b\u2518\u2510\u250c\u2514\u253c"
                                       U"\u23ba\u23bb\u2500\u23bc\u23bd\u251c\u2524\u2534"
                                       U"\u252c\u2502\u2264\u2265\u03c0\u2260\u00a3\u00b7";
    static const std::u32string kArrows = U"\u2192\u2190\u2191\u2193"; // + , - .
    if (u >= 0x5f && u <= 0x7e)
        return kDec[u - 0x5f];
    if (arrows && u >= U'+' && u <= U'.')
        return kArrows[u - U'+'];
    if (arrows && u == U'0')
        return U'\u2588';
    return u;
}

struct VtCell {
    char32_t ch = U' ';
    int fg = -1, bg = -1;
    bool bold = false, blink = false;
    bool rev = false; // reverse video: shows the background's colour in front
};

// xterm as far as a full-screen program addresses it through its terminfo entry.
class Vt {
  public:
    std::array<VtCell, kScreenCells> cells{};
    int row = 0, col = 0; // 0-based
    bool wrap_pending = false;
    bool bce = true; // erased cells take the current background, else the default one
    // Erased cells keep the pen's foreground too, as on the Linux console; else they take the
    // default foreground, as in xterm and tmux.
    bool console = false;
    bool arrows = false; // the line-drawing set has the arrows and the block
    std::string fault; // a sequence the model does not know, a scroll, a repeat tmux would not do

    void Feed(const std::string& bytes)
    {
        for (size_t i = 0; i < bytes.size();) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b) {
                i = Escape(bytes, i);
            } else if (b < 0x20) {
                Control(b);
                ++i;
            } else {
                // One UTF-8 character.
                int n = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
                char32_t u = n == 1 ? b : b & (0x7f >> n);
                for (int k = 1; k < n && i + static_cast<size_t>(k) < bytes.size(); ++k)
                    u = (u << 6) | (static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]) & 0x3f);
                Print(u);
                i += static_cast<size_t>(n);
            }
        }
    }

  private:
    VtCell pen;
    bool g_line[2] = {false, false}; // G0 and G1 are the line-drawing set
    int shift = 0;                   // G0, or G1 after SO
    char32_t last = 0;

    VtCell& At(int r, int c) { return cells[static_cast<size_t>(r * kScreenCols + c)]; }

    void Print(char32_t u)
    {
        last = u; // the character sent: a letter where the line-drawing set shows a line
        if (g_line[shift])
            u = LineSetGlyph(u, arrows);
        if (wrap_pending) {
            if (row == kScreenRows - 1)
                fault = "scrolled";
            row = std::min(row + 1, kScreenRows - 1);
            col = 0;
            wrap_pending = false;
        }
        VtCell& cell = At(row, col);
        cell = pen;
        cell.ch = u;
        if (col == kScreenCols - 1)
            wrap_pending = true;
        else
            ++col;
    }

    void Erase(int from, int to) // cell indexes, inclusive: blanks in the current background
    {
        // Terminals differ on the colour that an erase in reverse video gives.
        if (pen.rev)
            fault = "an erase in reverse video";
        for (int k = from; k <= to; ++k) {
            VtCell blank;
            blank.bg = bce ? pen.bg : -1;
            if (console) { // the console's erase keeps colours and blink, not brightness
                blank.fg = pen.fg;
                blank.blink = pen.blink;
            }
            cells[static_cast<size_t>(k)] = blank;
        }
    }

    void Control(unsigned char b)
    {
        switch (b) {
        case '\r': col = 0; wrap_pending = false; break;
        case '\n':
            if (row == kScreenRows - 1)
                fault = "scrolled";
            row = std::min(row + 1, kScreenRows - 1);
            break;
        case '\b': col = std::max(col - 1, 0); wrap_pending = false; break;
        case '\t': col = std::min((col / 8 + 1) * 8, kScreenCols - 1); wrap_pending = false; break;
        case 0x0e: shift = 1; break;
        case 0x0f: shift = 0; break;
        case 0x07: break;
        default: fault = "control " + std::to_string(b);
        }
    }

    size_t Escape(const std::string& s, size_t i)
    {
        if (i + 1 >= s.size())
            return s.size();
        const char kind = s[i + 1];
        if ((kind == '(' || kind == ')') && i + 2 < s.size()) {
            g_line[kind == ')' ? 1 : 0] = s[i + 2] == '0';
            return i + 3;
        }
        if (kind == '=' || kind == '>')
            return i + 2;
        if (kind != '[') {
            fault = std::string("escape ") + kind;
            return i + 2;
        }
        size_t j = i + 2;
        std::string params;
        while (j < s.size() && (s[j] < 0x40 || s[j] > 0x7e))
            params += s[j++];
        if (j >= s.size())
            return s.size();
        Csi(params, s[j]);
        return j + 1;
    }

    void Csi(const std::string& params, char final)
    {
        const bool mode = !params.empty() && (params[0] == '?' || params[0] == '>' ||
                                              params[0] == '!' || params.back() == ' ');
        if (mode || final == 'h' || final == 'l')
            return; // modes, the cursor's shape: no cell
        std::vector<int> p;
        std::stringstream in(params);
        std::string item;
        while (std::getline(in, item, ';'))
            p.push_back(item.empty() ? 0 : std::atoi(item.c_str()));
        auto arg = [&](size_t k, int fallback) { return k < p.size() && p[k] != 0 ? p[k] : fallback; };
        const int here = row * kScreenCols + col;
        if (final != 'm' && final != 'b' && final != 'X' && final != 'K' && final != 'J')
            wrap_pending = false;
        switch (final) {
        case 'H': row = arg(0, 1) - 1; col = arg(1, 1) - 1; break;
        case 'G': col = arg(0, 1) - 1; break;
        case 'd': row = arg(0, 1) - 1; break;
        case 'A': row = std::max(row - arg(0, 1), 0); break;
        case 'B': row = std::min(row + arg(0, 1), kScreenRows - 1); break;
        case 'C': col = std::min(col + arg(0, 1), kScreenCols - 1); break;
        case 'D': col = std::max(col - arg(0, 1), 0); break;
        case 'X': Erase(here, std::min(here + arg(0, 1), (row + 1) * kScreenCols) - 1); break;
        case 'K': Erase(here, (row + 1) * kScreenCols - 1); break;
        case 'J':
            if (arg(0, 0) == 2)
                Erase(0, kScreenCells - 1);
            else if (arg(0, 0) == 1)
                Erase(0, here);
            else
                Erase(here, kScreenCells - 1);
            break;
        case 'b':
            // As tmux does, which may run under any TERM: only a one-byte character, and
            // not past the line's end.
            if (last >= 0x80) {
                fault = "a repeat after a character that is not ASCII";
                break;
            }
            if (arg(0, 1) > kScreenCols - col - (wrap_pending ? 1 : 0)) {
                fault = "a repeat past the line's end";
                break;
            }
            for (int n = arg(0, 1); n > 0 && last != 0; --n)
                Print(last);
            break;
        case 'm': Sgr(p); break;
        case 't': break; // window operations
        default: fault = std::string("CSI ") + params + final;
        }
    }

    void Sgr(std::vector<int> p)
    {
        if (p.empty())
            p.push_back(0);
        for (int v : p) {
            if (v == 0) pen = VtCell{};
            else if (v == 1) pen.bold = true;
            else if (v == 5) pen.blink = true;
            else if (v == 7) pen.rev = true;
            else if (v == 27) pen.rev = false;
            else if (v >= 30 && v <= 37) pen.fg = v - 30;
            else if (v == 39) pen.fg = -1;
            else if (v >= 40 && v <= 47) pen.bg = v - 40;
            else if (v == 49) pen.bg = -1;
            else if (v >= 90 && v <= 97) pen.fg = v - 90 + 8;
            else fault = "SGR " + std::to_string(v);
        }
    }
};

// DOS colour numbers to ANSI ones.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// `colours`: the terminal's count (0, 8 or more); with fewer than 16 the bright ones are bold.
std::string Difference(const Screen& screen, const Vt& vt, int colours)
{
    std::ostringstream out;
    int shown = 0;
    for (int i = 0; i < kScreenCells; ++i) {
        const Cell& want = screen.cells[static_cast<size_t>(i)];
        VtCell got = vt.cells[static_cast<size_t>(i)];
        // As it shows: reverse video swaps the colours (a default one stands for itself, which
        // no cell of the program has).
        if (got.rev) {
            std::swap(got.fg, got.bg);
            if (got.fg < 0 || got.bg < 0)
                got.fg = got.bg = -3;
        }
        const char32_t ch = Cp437ToUnicode(want.ch);
        const bool bright = (want.attr & 8) != 0;
        const int fg = colours == 0 ? -1 : kAnsi[want.attr & 7] + (bright && colours >= 16 ? 8 : 0);
        const int bg = colours == 0 ? -1 : kAnsi[(want.attr >> 4) & 7];
        const bool bold = bright && colours < 16;
        // A blank in its own colours; where the terminal erases in its default foreground, an
        // erased blank in that one.
        const bool own = got.fg == fg && got.bold == bold;
        const bool erased = !vt.console && got.fg == -1 && !got.bold;
        const bool same = ch == U' ' ? got.ch == U' ' && got.bg == bg && (own || erased)
                                     : got.ch == ch && got.fg == fg && got.bg == bg &&
                                           got.bold == bold && got.blink == ((want.attr & 0x80) != 0);
        if (!same && ++shown <= 5)
            out << "cell " << i / kScreenCols + 1 << "," << i % kScreenCols + 1 << ": U+" << std::hex
                << static_cast<uint32_t>(got.ch) << " fg " << std::dec << got.fg << " bg " << got.bg
                << (got.bold ? " bold" : "") << (got.blink ? " blink" : "") << ", should be U+"
                << std::hex << static_cast<uint32_t>(ch) << std::dec << " fg " << fg << " bg " << bg
                << "\n";
    }
    if (screen.cursor.visible && !vt.wrap_pending &&
        (vt.row != screen.cursor.row - 1 || vt.col != screen.cursor.col - 1))
        out << "cursor at " << vt.row + 1 << "," << vt.col + 1 << ", should be at "
            << screen.cursor.row << "," << screen.cursor.col << "\n";
    if (!vt.fault.empty())
        out << vt.fault << "\n";
    return out.str();
}

// The kinds of change a design makes: blank areas in a colour, text, boxes of either line,
// shades and blocks, single cells; and the cursor anywhere, shown or hidden.
void Change(Screen& screen, std::mt19937& random)
{
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static const uint8_t kSingle[] = {0xda, 0xc4, 0xbf, 0xb3, 0xc0, 0xd9, 0xc3, 0xb4, 0xc2, 0xc1, 0xc5};
    // Digits and signs among them: some line-drawing sets draw arrows and a block for them.
    static const uint8_t kOthers[] = {0xc9, 0xcd, 0xbb, 0xba, 0xb0, 0xb1, 0xdb, 0x82,
                                      0x9c, 0xf8, 0xfa, '0', '-', '.', 'A'};
    const int r = 1 + pick(kScreenRows), c = 1 + pick(kScreenCols);
    const int h = 1 + pick(kScreenRows - r + 1), w = 1 + pick(kScreenCols - c + 1);
    const uint8_t attr = static_cast<uint8_t>(pick(8) << 4 | pick(16) | (pick(8) == 0 ? 0x80 : 0));
    auto put = [&](int row, int col, uint8_t ch) { screen.At(row, col) = Cell{ch, attr}; };
    switch (pick(8)) {
    case 0: // a blank area
        for (int y = r; y < r + h; ++y)
            for (int x = c; x < c + w; ++x)
                put(y, x, ' ');
        break;
    case 1: // text of letters of both cases, digits and signs
        for (int x = c; x < c + w; ++x)
            put(r, x, static_cast<uint8_t>(' ' + pick(95)));
        break;
    case 2: // a single-line box, its edges repeated
        for (int y = r; y < r + h; ++y)
            for (int x = c; x < c + w; ++x)
                if (y == r || y == r + h - 1 || x == c || x == c + w - 1)
                    put(y, x, y == r || y == r + h - 1 ? 0xc4 : 0xb3);
        put(r, c, 0xda);
        break;
    case 3: // box pieces and other graphics mixed
        for (int x = c; x < c + w; ++x)
            put(r, x, pick(2) ? kSingle[pick(11)] : kOthers[pick(15)]);
        break;
    case 4: { // a run of one character: a line piece, a double line, a block or a letter
        static const uint8_t kRuns[] = {0xc4, 0xcd, 0xdb, 'a', 'b', 'c'};
        const uint8_t ch = kRuns[pick(6)];
        for (int x = c; x < c + w; ++x)
            put(r, x, ch);
        break;
    }
    case 6: { // a box row with its shadow: its two colours the other way round, then the first
        const auto shadow = static_cast<uint8_t>((attr & 7) << 4 | (attr >> 4 & 7));
        for (int x = c; x < c + w; ++x) {
            const uint8_t a = x < c + w / 2 ? (attr & 0x77) : x < c + w - 1 ? shadow : (attr & 0x77);
            screen.At(r, x) = Cell{pick(3) ? static_cast<uint8_t>(' ') : static_cast<uint8_t>(0xc4), a};
        }
        break;
    }
    case 7: { // a window closed: blanks in one colour from the start to a cell, or on to the end
        const int cell = Screen::Index(r, c);
        const bool to_end = pick(2) != 0;
        for (int i = to_end ? cell : 0; i <= (to_end ? kScreenCells - 1 : cell); ++i)
            screen.cells[static_cast<size_t>(i)] = Cell{' ', attr};
        break;
    }
    default: // single cells
        for (int k = 0; k < 1 + pick(6); ++k)
            put(1 + pick(kScreenRows), 1 + pick(kScreenCols), static_cast<uint8_t>(pick(2) ? ' ' : 0xc4));
    }
    screen.cursor.row = 1 + pick(kScreenRows);
    screen.cursor.col = 1 + pick(kScreenCols);
    screen.cursor.visible = pick(3) != 0;
}

// Each terminal type takes other paths: repeat and erase-characters or none, erasing in the
// current or the default background, the line-drawing set by designation or by SO/SI, 256, 8
// or no colours.
struct TermType {
    const char* name;
    bool console; // erased cells keep the pen's foreground
    bool arrows;  // the line-drawing set has the arrows and the block
    friend void PrintTo(const TermType& type, std::ostream* out) { *out << type.name; }
};

class Painter : public testing::TestWithParam<TermType> {};

// Paints 600 random frames on `type`, each checked in the model; `sent` gets every byte.
void PaintRandomFrames(const TermType& type, std::string& sent)
{
    setenv("TERM", type.name, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("NCURSES_NO_UTF8_ACS");
    RecordingPty pty;
    ASSERT_TRUE(pty.Open());
    FILE* tty = fdopen(pty.Slave(), "r+");
    ASSERT_NE(tty, nullptr);
    {
        NcursesTerminal terminal(tty, tty, false);
        char bce[] = "bce", colors[] = "colors";
        Vt vt;
        vt.bce = tigetflag(bce) > 0;
        vt.console = type.console;
        vt.arrows = type.arrows;
        const int colours = std::max(tigetnum(colors), 0);
        vt.Feed(pty.Take());
        vt.fault.clear(); // the set-up's own sequences
        for (unsigned seed = 1; seed <= 4; ++seed) {
            std::mt19937 random(seed);
            Screen screen;
            for (int frame = 0; frame < 150; ++frame) {
                for (int k = 0; k < 1 + static_cast<int>(random() % 3); ++k)
                    Change(screen, random);
                terminal.Present(screen);
                const std::string bytes = pty.Take();
                sent += bytes;
                vt.Feed(bytes);
                const std::string difference = Difference(screen, vt, colours);
                ASSERT_EQ(difference, "") << "seed " << seed << ", frame " << frame << "\n"
                                          << testing::PrintToString(bytes);
            }
        }
        terminal.Restore();
    }
    std::fclose(tty);
    unsetenv("LC_ALL");
}

// Whether a multiplexer's variables are there or not (over ssh, sudo or mosh they are not),
// the terminal gets the same bytes.
TEST_P(Painter, RandomFramesLeaveTheTerminalShowingTheCells)
{
    unsetenv("TMUX");
    unsetenv("STY");
    std::string plain, multiplexed;
    PaintRandomFrames(GetParam(), plain);
    setenv("TMUX", "/tmp/tmux-0/default,1,0", 1);
    setenv("STY", "1.pts-0.host", 1);
    PaintRandomFrames(GetParam(), multiplexed);
    unsetenv("TMUX");
    unsetenv("STY");
    EXPECT_TRUE(plain == multiplexed);
}

// Without a Unicode locale, every PC character shows as itself (the line-drawing set's own
// glyph, double lines as single ones) or as its readable stand-in: never as the letter of a
// line-drawing glyph that the terminal's entry does not list (xterm has no arrows or block).
struct LineSetType {
    const char* name;
    bool arrows; // the entry lists the arrows and the block
    friend void PrintTo(const LineSetType& type, std::ostream* out) { *out << type.name; }
};

class NarrowLocale : public testing::TestWithParam<LineSetType> {};

TEST_P(NarrowLocale, EveryCharacterShowsAsItselfOrItsStandIn)
{
    setenv("TERM", GetParam().name, 1);
    setenv("LC_ALL", "C", 1);
    unsetenv("NCURSES_NO_UTF8_ACS");
    RecordingPty pty;
    ASSERT_TRUE(pty.Open());
    FILE* tty = fdopen(pty.Slave(), "r+");
    ASSERT_NE(tty, nullptr);
    Vt vt;
    {
        NcursesTerminal terminal(tty, tty, false);
        vt.arrows = GetParam().arrows;
        vt.Feed(pty.Take());
        vt.fault.clear(); // the set-up's own sequences
        Screen screen;
        for (int code = 0; code < 256; ++code)
            screen.cells[static_cast<size_t>(code)] = Cell{static_cast<uint8_t>(code), 0x17};
        screen.cursor.visible = false;
        terminal.Present(screen);
        vt.Feed(pty.Take());
        terminal.Restore();
    }
    std::fclose(tty);
    unsetenv("LC_ALL");
    auto shown = [&](int code) { return vt.cells[static_cast<size_t>(code)].ch; };
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<uint8_t>(code);
        const NarrowGlyph narrow = NarrowGlyphOf(c);
        const char32_t own = Cp437ToUnicode(c);
        const char32_t line = narrow.acs != 0 ? LineSetGlyph(static_cast<char32_t>(narrow.acs), true) : own;
        const char32_t got = shown(code);
        EXPECT_TRUE(got == own || got == line || got == static_cast<char32_t>(narrow.stand_in))
            << "code " << code << " shows as U+" << std::hex << static_cast<uint32_t>(got);
    }
    const bool arrows = GetParam().arrows;
    struct Case {
        int code;
        char32_t with_arrows, without;
    };
    const Case cases[] = {
        {219, U'\u2588', U'#'}, // a placeholder's block
        {220, U'\u2588', U'#'}, {24, U'\u2191', U'^'}, {25, U'\u2193', U'v'},
        {26, U'\u2192', U'>'},  {27, U'\u2190', U'<'},  {16, U'\u2192', U'>'},
        {196, U'\u2500', U'\u2500'}, {205, U'\u2500', U'\u2500'}, {201, U'\u250c', U'\u250c'},
        {179, U'\u2502', U'\u2502'}, {176, U'\u2592', U'\u2592'}, {248, U'\u00b0', U'\u00b0'},
        {'A', U'A', U'A'},        {'0', U'0', U'0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(static_cast<uint32_t>(shown(c.code)),
                  static_cast<uint32_t>(arrows ? c.with_arrows : c.without));
    }
    EXPECT_EQ(vt.fault, "");
}

INSTANTIATE_TEST_SUITE_P(Types, NarrowLocale,
                         testing::Values(LineSetType{"xterm", false},
                                         LineSetType{"xterm-256color", false},
                                         LineSetType{"screen", true}, LineSetType{"linux", true}),
                         [](const testing::TestParamInfo<LineSetType>& type) {
                             std::string name = type.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

std::string TypeName(const testing::TestParamInfo<TermType>& type)
{
    std::string name = type.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Types, Painter,
                         testing::Values(TermType{"xterm-256color", false, false},
                                         TermType{"xterm", false, false},
                                         TermType{"tmux-256color", false, true},
                                         TermType{"screen", false, true},
                                         TermType{"vt220", false, false},
                                         TermType{"linux", true, true}),
                         TypeName);

} // namespace
} // namespace zorbix
