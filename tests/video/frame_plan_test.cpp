// Planning a frame from values alone: for terminals written out by hand (as their terminfo
// entries give them), a screen before and one after, the exact bytes. The random-frame test
// (painter_test.cpp) checks what a terminal then shows; these pin down how it is said.
#include "video/frame_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "video/term_caps.h"

namespace zorbix {
namespace {

constexpr const char* kXtermAcsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
constexpr const char* kScreenAcsc =
    "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

// The strings every ANSI terminal type here shares.
TermCaps Ansi()
{
    TermCaps c;
    c.cup = "\x1b[%i%p1%d;%p2%dH";
    c.hpa = "\x1b[%i%p1%dG";
    c.vpa = "\x1b[%i%p1%dd";
    c.cuf = "\x1b[%p1%dC";
    c.cub = "\x1b[%p1%dD";
    c.cuu = "\x1b[%p1%dA";
    c.cud = "\x1b[%p1%dB";
    c.cuf1 = "\x1b[C";
    c.cub1 = "\b";
    c.cr = "\r";
    c.home = "\x1b[H";
    c.ht = "\t";
    c.tab_stops = 8;
    c.el = "\x1b[K";
    c.ed = "\x1b[J";
    c.bold = "\x1b[1m";
    c.blink = "\x1b[5m";
    c.rev = "\x1b[7m";
    c.el1 = "\x1b[1K";
    c.cnorm = "\x1b[?25h";
    c.civis = "\x1b[?25l";
    return c;
}

// xterm-256color in a UTF-8 locale: 256 colours, back-colour erase, REP, boxes by designation.
TermCaps Xterm(bool utf8 = true)
{
    TermCaps c = Ansi();
    c.ech = "\x1b[%p1%dX";
    c.rep = "%p1%c\x1b[%p2%{1}%-%db";
    c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    c.clear = "\x1b[H\x1b[2J";
    c.smacs = "\x1b(0";
    c.rmacs = "\x1b(B";
    c.sgr0 = "\x1b(B\x1b[m";
    c.cnorm = "\x1b[?12l\x1b[?25h";
    c.rmso = "\x1b[27m";
    c.ss = "\x1b[%p1%d q";
    c.se = "\x1b[2 q";
    c.kmous = "\x1b[<";
    c.ms = "\x1b]52;%p1%s;%p2%s\a";
    c.colours = 256;
    c.bce = true;
    c.acs_listed = AcsListed(kXtermAcsc);
    c.glyphs = MakeGlyphs(kXtermAcsc, true, utf8, true);
    return c;
}

// screen: 8 colours, no back-colour erase, no REP or ECH, boxes by SO/SI (in UTF-8 as UTF-8).
TermCaps ScreenType()
{
    TermCaps c = Ansi();
    c.setaf = "\x1b[3%p1%dm";
    c.setab = "\x1b[4%p1%dm";
    c.clear = "\x1b[H\x1b[J";
    c.smacs = "\x0e";
    c.rmacs = "\x0f";
    c.enacs = "\x1b(B\x1b)0";
    c.sgr0 = "\x1b[m\x0f";
    c.cnorm = "\x1b[34h\x1b[?25h";
    c.rmso = "\x1b[23m"; // standout is italics here: it does not end reverse video
    c.kmous = "\x1b[M";
    c.colours = 8;
    c.acs_listed = AcsListed(kScreenAcsc);
    c.glyphs = MakeGlyphs(kScreenAcsc, true, true, false);
    return c;
}

// The Linux console: 8 colours (bright ones bold), back-colour erase that keeps the
// foreground, ECH, no REP.
TermCaps Console()
{
    TermCaps c = ScreenType();
    c.ech = "\x1b[%p1%dX";
    c.enacs = "\x1b)0";
    c.bce = true;
    return c;
}

// The design surface as the editor leaves it: blanks in white on blue, the cursor at 1,1.
Screen Design()
{
    Screen s;
    for (Cell& cell : s.cells)
        cell = Cell{' ', 0x17};
    return s;
}

// What the terminal shows after `screen` went out whole in the design's pen.
Shown ShownAs(const TermCaps& caps, const Screen& screen, uint8_t pen_attr = 0x17)
{
    Shown shown;
    shown.known = true;
    shown.visibility = 1;
    shown.shape = 2;
    shown.cells = screen.cells;
    shown.pen = PenOf(caps, pen_attr);
    shown.pen_known = true;
    shown.row = screen.cursor.row;
    shown.col = screen.cursor.col;
    return shown;
}

void Put(Screen& s, int row, int col, const std::string& text, uint8_t attr)
{
    for (size_t i = 0; i < text.size(); ++i)
        s.At(row, col + static_cast<int>(i)) = Cell{static_cast<uint8_t>(text[i]), attr};
}

struct Case {
    const char* what;
    std::function<TermCaps()> caps;
    std::function<Screen()> before;
    uint8_t pen; // the terminal's pen before, as an attribute
    std::function<Screen()> after;
    std::string bytes;
};

TEST(PlanFrame, GoldenBytes)
{
    const Case cases[] = {
        {"a typed letter: no move, no pen", [] { return Xterm(); }, Design, 0x17,
         [] {
             Screen s = Design();
             Put(s, 1, 1, "A", 0x17);
             s.cursor.col = 2;
             return s;
         },
         "A"},
        {"blanks shown black on blue are erased in white on blue", [] { return Xterm(); },
         [] {
             Screen s = Design();
             Put(s, 3, 1, "     ", 0x10);
             return s;
         },
         0x10, Design, "\x1b[3d\x1b[37m\x1b[K\x1b[H"},
        {"the tail is erased only in the blanks' own pen", [] { return Xterm(); },
         [] {
             Screen s = Design();
             Put(s, 2, 1, std::string(80, 'x'), 0x1f);
             return s;
         },
         0x1f, Design, "\x1b[2d\x1b[37m\x1b[K\x1b[H"},
        {"a double line is written out, a single one repeated in the line-drawing set",
         [] { return Xterm(); }, Design, 0x17,
         [] {
             Screen s = Design();
             Put(s, 4, 1, std::string(10, '\xcd'), 0x17);
             Put(s, 5, 1, std::string(10, '\xc4'), 0x17);
             return s;
         },
         "\x1b[4d" + [] {
             std::string line;
             for (int i = 0; i < 10; ++i)
                 line += "\xe2\x95\x90";
             return line;
         }() + "\x1b[5d\r\x1b(0q\x1b[9b\x1b(B\x1b[H"}, // the set off again: the next text needs it
        {"a piece alone leaves the set on for the next", [] { return Xterm(); }, Design, 0x17,
         [] {
             Screen s = Design();
             Put(s, 1, 1, "\xc4", 0x17);
             s.cursor.col = 2;
             return s;
         },
         "\x1b(0q"},
        {"a repeat ends at the line's end", [] { return Xterm(); }, Design, 0x17,
         [] {
             Screen s = Design();
             Put(s, 6, 1, std::string(80, '='), 0x17);
             Put(s, 7, 1, std::string(80, '='), 0x17);
             return s;
         },
         "\x1b[6d=\x1b[79b\x1b[7d\r=\x1b[79b\x1b[H"},
        {"without back-colour erase blanks are written", ScreenType, Design, 0x17,
         [] {
             Screen s = Design();
             Put(s, 2, 3, "ab    ", 0x70);
             return s;
         },
         "\x1b[2;3H\x1b[7;40mab    \x1b[H"}, // black on white: white on black reversed
        {"the console keeps a bright blank bold, not erased", Console, Design, 0x17,
         [] {
             Screen s = Design();
             Put(s, 2, 1, std::string(80, ' '), 0x1f);
             return s;
         },
         "\x1b[2d\x1b[1m" + std::string(80, ' ') + "\x1b[H"},
        {"without Unicode a placeholder shows as #", [] { return Xterm(false); }, Design, 0x17,
         [] {
             Screen s = Design();
             Put(s, 8, 10, "\xdb\xdb\xdb\xdb\xdb\xdb", 0x17);
             return s;
         },
         "\x1b[8;10H#\x1b[5b\x1b[H"},
        {"a box row and its shadow: the box's colours the other way round, by reverse video",
         [] { return Xterm(); }, Design, 0x17,
         [] {
             Screen s = Design();
             Put(s, 3, 10, "xxxx", 0x70);
             Put(s, 3, 14, "  ", 0x07);
             Put(s, 4, 10, "yyyy", 0x70);
             return s;
         },
         "\x1b[3;10H\x1b[7;40mxxxx\x1b[27m  \x1b[4;10H\x1b[7myyyy\x1b[H"},
        {"where standout is not reverse video, colours change under reverse video", ScreenType,
         Design, 0x17,
         [] {
             Screen s = Design();
             Put(s, 3, 10, "xx", 0x70);
             Put(s, 3, 12, "  ", 0x07);
             Put(s, 3, 14, "z", 0x17);
             return s;
         },
         "\x1b[3;10H\x1b[7;40mxx\x1b[30;47m  \x1b[34mz\x1b[H"},
        {"a window closed at the top: erased from the start to its last cell",
         [] { return Xterm(); },
         [] {
             Screen s = Design();
             for (int row = 2; row <= 9; ++row)
                 Put(s, row, 20, std::string(40, 'x'), 0x70);
             Put(s, 25, 1, "Row = 1", 0x70);
             return s;
         },
         0x17,
         [] {
             Screen s = Design();
             Put(s, 25, 1, "Row = 1", 0x70);
             return s;
         },
         "\x1b[9;59H\x1b[1J\x1b[H"},
        {"a window closed below: erased from its first cell to the end",
         [] { return Xterm(); },
         [] {
             Screen s = Design();
             Put(s, 1, 1, "Menu", 0x70);
             for (int row = 12; row <= 25; ++row)
                 Put(s, row, 20, std::string(40, 'x'), 0x70);
             return s;
         },
         0x17,
         [] {
             Screen s = Design();
             Put(s, 1, 1, "Menu", 0x70);
             return s;
         },
         "\x1b[12;20H\x1b[J\x1b[H"},
        {"most of the screen changed: cleared first in the most common blank's pen",
         [] { return Xterm(); }, Design, 0x17,
         [] {
             Screen s;
             for (Cell& cell : s.cells)
                 cell = Cell{' ', 0x70};
             Put(s, 1, 1, "Menu", 0x70);
             return s;
         },
         "\x1b[30;47m\x1b[JMenu\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TermCaps caps = c.caps();
        const FramePlan plan = PlanFrame(caps, ShownAs(caps, c.before(), c.pen), c.after());
        EXPECT_EQ(plan.bytes, c.bytes) << testing::PrintToString(plan.bytes);
        EXPECT_TRUE(plan.shown.cells == c.after().cells);
    }
}

// A terminal whose contents are not known gets a plain pen, its character sets set up and a
// clear, in the colour most blanks have.
TEST(PlanFrame, UnknownTerminalIsClearedAndPaintedWhole)
{
    const TermCaps caps = ScreenType();
    Screen s = Design();
    Put(s, 25, 1, "Row = 1", 0x70);
    const FramePlan plan = PlanFrame(caps, Shown{}, s);
    EXPECT_EQ(plan.bytes.rfind("\x1b[m\x0f\x1b(B\x1b)0", 0), 0u) << testing::PrintToString(plan.bytes);
    EXPECT_TRUE(plan.shown.known);
    EXPECT_EQ(plan.shown.row, 1);
    EXPECT_EQ(plan.shown.col, 1);
}

// Planning twice from the same values gives the same bytes: nothing is kept between calls.
TEST(PlanFrame, SameValuesSameBytes)
{
    const TermCaps caps = Xterm();
    Screen after = Design();
    Put(after, 10, 10, "Hello", 0x1e);
    const Shown before = ShownAs(caps, Design());
    EXPECT_EQ(PlanFrame(caps, before, after).bytes, PlanFrame(caps, before, after).bytes);
}

// Beside the cells: the cursor's visibility and shape as they change, the clipboard, a frame
// held back until whole, each only where the entry gives the string.
TEST(PlanFrame, ModesBesideTheCells)
{
    struct ModeCase {
        const char* what;
        std::function<TermCaps()> caps;
        std::function<void(Shown&)> before; // from the design shown, cursor block and visible
        Cursor cursor;
        std::optional<std::string> clipboard;
        std::string bytes;
    };
    auto at = [](int row, int col, bool visible = true, int first = 0, int last = 15) {
        return Cursor{row, col, visible, first, last};
    };
    auto unknown = [](Shown& s) { s.visibility = s.shape = -1; };
    const ModeCase cases[] = {
        {"nothing changes, nothing is sent", [] { return Xterm(); }, [](Shown&) {}, at(1, 1),
         std::nullopt, ""},
        {"hidden: civis, no move", [] { return Xterm(); }, [](Shown&) {}, at(5, 5, false),
         std::nullopt, "\x1b[?25l"},
        {"shown again: cnorm after the move, the shape kept",
         [] { return Xterm(); }, [](Shown& s) { s.visibility = 0; }, at(1, 2), std::nullopt,
         "\x1b[C\x1b[?12l\x1b[?25h"},
        {"a thin cursor: a steady underline", [] { return Xterm(); }, [](Shown&) {},
         at(1, 1, true, 7, 7), std::nullopt, "\x1b[4 q"},
        {"not known: both set", [] { return Xterm(); }, unknown, at(1, 1), std::nullopt,
         "\x1b[?12l\x1b[?25h\x1b[2 q"},
        {"no shape string: visibility only", ScreenType, unknown, at(1, 1, true, 7, 7),
         std::nullopt, "\x1b[34h\x1b[?25h"},
        {"the clipboard first", [] { return Xterm(); }, [](Shown&) {}, at(1, 1),
         std::string("AB\nC"), "\x1b]52;c;QUIKQw==\a"},
        {"an empty text clears the clipboard", [] { return Xterm(); }, [](Shown&) {}, at(1, 1),
         std::string(), "\x1b]52;c;\a"},
        {"no clipboard string: nothing", ScreenType, [](Shown&) {}, at(1, 1), std::string("x"),
         ""},
        {"synchronized output around the frame, the clipboard before",
         [] {
             TermCaps c = Xterm();
             c.sync = "\x1b[?2026%?%p1%{1}%-%tl%eh%;";
             return c;
         },
         [](Shown&) {}, at(1, 1, false), std::string("a"),
         "\x1b]52;c;YQ==\a\x1b[?2026h\x1b[?25l\x1b[?2026l"},
        {"synchronized output only around bytes",
         [] {
             TermCaps c = Xterm();
             c.sync = "\x1b[?2026%?%p1%{1}%-%tl%eh%;";
             return c;
         },
         [](Shown&) {}, at(1, 1), std::nullopt, ""},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TermCaps caps = c.caps();
        Screen screen = Design();
        screen.cursor = c.cursor;
        Shown before = ShownAs(caps, Design());
        c.before(before);
        const FramePlan plan = PlanFrame(caps, before, screen, c.clipboard);
        EXPECT_EQ(plan.bytes, c.bytes) << testing::PrintToString(plan.bytes);
        EXPECT_EQ(plan.shown.visibility, c.cursor.visible ? 1 : 0);
        // Planned again from what it leaves, the frame sends nothing more.
        EXPECT_EQ(PlanFrame(caps, plan.shown, screen).bytes, "");
    }
}

TEST(PlanMouse, OnceEachWayAndOnlyWithAMouseKey)
{
    const TermCaps caps = Xterm();
    const FramePlan on = PlanMouse(caps, Shown{}, true);
    EXPECT_EQ(on.bytes, "\x1b[?1000h\x1b[?1002h\x1b[?1006h");
    EXPECT_EQ(PlanMouse(caps, on.shown, true).bytes, "");
    const FramePlan off = PlanMouse(caps, on.shown, false);
    EXPECT_EQ(off.bytes, "\x1b[?1006l\x1b[?1002l\x1b[?1000l");
    EXPECT_EQ(PlanMouse(caps, off.shown, false).bytes, "");
    TermCaps vt220 = Ansi();
    EXPECT_EQ(PlanMouse(vt220, Shown{}, true).bytes, "");
}

// Leaving: the mouse off, a copied text still due, the cursor shown, the pen plain, the shape
// given back (by its reset, else as the terminal's default); the cursor is not known after.
TEST(PlanLeave, GivesTheTerminalBack)
{
    const TermCaps xterm = Xterm();
    Shown shown = ShownAs(xterm, Design());
    shown.mouse = true;
    shown.visibility = 0;
    FramePlan leave = PlanLeave(xterm, shown, std::string("a"));
    EXPECT_EQ(leave.bytes, "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b]52;c;YQ==\a"
                           "\x1b[?12l\x1b[?25h\x1b(B\x1b[m\x1b[2 q")
        << testing::PrintToString(leave.bytes);
    EXPECT_EQ(leave.shown.visibility, -1);
    EXPECT_EQ(leave.shown.shape, -1);
    EXPECT_FALSE(leave.shown.mouse);

    TermCaps no_reset = Xterm();
    no_reset.se.clear();
    shown.mouse = false;
    shown.visibility = 1;
    shown.shape = 4;
    EXPECT_EQ(PlanLeave(no_reset, shown).bytes, "\x1b(B\x1b[m\x1b[0 q");
    shown.shape = -1; // never changed: left alone
    EXPECT_EQ(PlanLeave(no_reset, shown).bytes, "\x1b(B\x1b[m");
}

// Every string the output stage keeps is read under its terminfo name, each once.
TEST(TermCaps, EveryStringHasItsCapabilityName)
{
    EXPECT_EQ(sizeof(TermStrings), kStringCaps.size() * sizeof(std::string));
    TermStrings strings;
    std::set<std::string> names;
    for (const StringCap& cap : kStringCaps) {
        SCOPED_TRACE(cap.name);
        EXPECT_TRUE(names.insert(cap.name).second);
        EXPECT_EQ(strings.*cap.field, "") << "a field read under two names";
        strings.*cap.field = cap.name;
    }
    // Every field of the struct took a name: none is left empty.
    const auto* field = reinterpret_cast<const std::string*>(&strings);
    for (size_t i = 0; i < kStringCaps.size(); ++i)
        EXPECT_NE(field[i], "") << "field " << i << " has no capability name";
}

TEST(PlanPlain, ResetsPenAndCharacterSetOnce)
{
    const TermCaps caps = ScreenType();
    Shown shown = ShownAs(caps, Design());
    shown.acs_on = true;
    const FramePlan plain = PlanPlain(caps, shown);
    EXPECT_EQ(plain.bytes, "\x1b[m\x0f"); // the reset already switches the set off
    EXPECT_EQ(PlanPlain(caps, plain.shown).bytes, "");
}

} // namespace
} // namespace zorbix
