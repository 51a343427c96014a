// The real terminal backend on a pseudo-terminal: the bytes an xterm sends for each key come
// out as the program's keys, through the terminal description and the backend's own tables.
#include "video/ncurses_terminal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "recording_pty.h"

namespace zorbix {
namespace {

// `use` with a terminal of type `term` on a pseudo-terminal of its own, restored after.
void OnTerminal(const char* term,
                const std::function<void(RecordingPty&, NcursesTerminal&)>& use,
                bool mouse = true)
{
    setenv("TERM", term, 1);
    RecordingPty pty;
    ASSERT_TRUE(pty.Open());
    FILE* tty = fdopen(pty.Slave(), "r+");
    ASSERT_NE(tty, nullptr);
    {
        NcursesTerminal terminal(tty, tty, mouse);
        use(pty, terminal);
        terminal.Restore();
    }
    std::fclose(tty);
}

TEST(NcursesTerminal, XtermKeysBecomeTheProgramsKeys)
{
    struct Case {
        const char* name;
        std::string bytes; // as xterm sends them in keypad mode
        Key key;
    };
    const Case cases[] = {
        {"Home", "\x1bOH", kHome},
        {"End", "\x1bOF", kEnd},
        {"Up", "\x1bOA", kUp},
        {"Down", "\x1bOB", kDown},
        {"Right", "\x1bOC", kRight},
        {"Left", "\x1bOD", kLeft},
        {"PgUp", "\x1b[5~", kPgUp},
        {"PgDn", "\x1b[6~", kPgDn},
        {"Ins", "\x1b[2~", kIns},
        {"Del", "\x1b[3~", kDel},
        {"F1", "\x1bOP", kF1},
        {"F2", "\x1bOQ", kF2},
        {"F3", "\x1bOR", kF3},
        {"F4", "\x1bOS", kF4},
        {"F5", "\x1b[15~", kF5},
        {"F6", "\x1b[17~", kF6},
        {"F7", "\x1b[18~", kF7},
        {"F8", "\x1b[19~", kF8},
        {"F9", "\x1b[20~", kF9},
        {"F10", "\x1b[21~", kF10},
        {"keypad Enter", "\x1bOM", kEnter},
        {"Enter", "\r", kEnter},
        {"Tab", "\t", kTab},
        {"Backspace", "\x7f", kBackspace},
        {"Ctrl-H", "\x08", kCtrlBackspace},
        {"Ctrl-E", "\x05", kCtrlE},
        {"a letter", "q", Char('q')},
    };
    OnTerminal("xterm-256color", [&](RecordingPty& pty, NcursesTerminal& terminal) {
        const Screen screen;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            pty.Send(c.bytes);
            const Key key = terminal.Read(screen);
            EXPECT_EQ(key.length, c.key.length);
            EXPECT_EQ(key.code, c.key.code);
        }
    });
}

// Shift and Ctrl with an arrow and the block's control keys, as xterm and rxvt send them: on the
// design surface they are keys of their own; elsewhere a modified arrow is the arrow and the
// control keys are no keys (the next key comes through).
TEST(NcursesTerminal, ShiftArrowsAndBlockKeysOnAndOffTheSurface)
{
    struct Case {
        const char* name;
        std::string bytes;
        Key surface, elsewhere; // elsewhere Char('q'): no key, the 'q' sent after it comes
    };
    const Case xterm[] = {
        {"Shift-Up", "\x1b[1;2A", kShiftUp, kUp},
        {"Shift-Down", "\x1b[1;2B", kShiftDown, kDown},
        {"Shift-Right", "\x1b[1;2C", kShiftRight, kRight},
        {"Shift-Left", "\x1b[1;2D", kShiftLeft, kLeft},
        {"Ctrl-B", "\x02", kCtrlB, Char('q')},
        {"Ctrl-C", "\x03", kCtrlC, Char('q')},
        {"Ctrl-V", "\x16", kCtrlV, Char('q')},
        {"Ctrl-X", "\x18", kCtrlX, Char('q')},
        {"Ctrl-Left", "\x1b[1;5D", kCtrlLeft, kLeft},
        {"Ctrl-Right", "\x1b[1;5C", kCtrlRight, kRight},
    };
    const Case rxvt[] = {
        {"Shift-Up", "\x1b[a", kShiftUp, kUp},
        {"Shift-Down", "\x1b[b", kShiftDown, kDown},
        {"Shift-Right", "\x1b[c", kShiftRight, kRight},
        {"Shift-Left", "\x1b[d", kShiftLeft, kLeft},
        {"Ctrl-Left", "\x1bOd", kCtrlLeft, kLeft},
        {"Ctrl-Right", "\x1bOc", kCtrlRight, kRight},
        {"Home", "\x1b[7~", kHome, kHome},
        {"End", "\x1b[8~", kEnd, kEnd},
    };
    struct Type {
        const char* term;
        std::vector<Case> cases;
    };
    const Type types[] = {
        {"xterm-256color", {std::begin(xterm), std::end(xterm)}},
        {"rxvt", {std::begin(rxvt), std::end(rxvt)}},
    };
    for (const Type& type : types) {
        SCOPED_TRACE(type.term);
        OnTerminal(type.term, [&](RecordingPty& pty, NcursesTerminal& terminal) {
            const Screen screen;
            const Key own[] = {kCtrlB,    kCtrlC,      kCtrlV,     kCtrlX,     kShiftUp,
                               kShiftDown, kShiftLeft, kShiftRight, kCtrlLeft, kCtrlRight};
            terminal.OwnKeys(own);
            for (const bool on_surface : {true, false}) {
                terminal.TakeOwnKeys(on_surface);
                for (const Case& c : type.cases) {
                    SCOPED_TRACE(testing::Message() << c.name << (on_surface ? " on" : " off"));
                    const Key want = on_surface ? c.surface : c.elsewhere;
                    pty.Send(c.bytes + (want == Char('q') ? "q" : ""));
                    const std::optional<Input> got = terminal.ReadInputWithin(screen, 5000);
                    ASSERT_TRUE(got.has_value()) << "no key came";
                    EXPECT_FALSE(got->is_mouse);
                    EXPECT_EQ(got->key, want);
                }
            }
        });
    }
}

// A copied text goes to the terminal's clipboard with the next frame, only where the entry
// names the clipboard string and ZORBIX_OSC52 does not turn it off.
TEST(NcursesTerminal, ClipboardOnlyWhereTheTerminalTakesIt)
{
    struct Case {
        const char* term;
        const char* setting; // ZORBIX_OSC52, null unset
        bool sent;
    };
    const Case cases[] = {
        {"xterm-256color", nullptr, true},
        {"tmux-256color", "1", true},
        {"xterm-256color", "0", false},
        {"screen", nullptr, false},
        {"linux", nullptr, false},
    };
    const std::string osc = "\x1b]52;c;QUIKQw==\a"; // "AB\nC"
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.term << " " << (c.setting ? c.setting : "unset"));
        if (c.setting)
            setenv("ZORBIX_OSC52", c.setting, 1);
        else
            unsetenv("ZORBIX_OSC52");
        OnTerminal(c.term, [&](RecordingPty& pty, NcursesTerminal& terminal) {
            Screen screen;
            terminal.Present(screen);
            pty.Take();
            terminal.SendToClipboard("AB\nC");
            screen.At(1, 1) = Cell{'x', 0x07};
            terminal.Present(screen);
            const std::string bytes = pty.Take();
            EXPECT_EQ(bytes.find(osc) != std::string::npos, c.sent)
                << testing::PrintToString(bytes);
            EXPECT_NE(bytes.find('x'), std::string::npos); // the frame went out too
        }, false);
    }
    unsetenv("ZORBIX_OSC52");
}

// The notice of a terminal too small for the program: broken between words, the way out
// said, never more lines than the terminal has.
TEST(NcursesTerminal, TooSmallNotice)
{
    struct Case {
        int cols, rows;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {80,
         24,
         {"ZORBIX needs a terminal of at least 80 x 25 (this one is 80 x 24)",
          "Make it larger, or press Ctrl-C to end ZORBIX."}},
        {40,
         20,
         {"ZORBIX needs a terminal of at least 80 x", "25 (this one is 40 x 20)",
          "Make it larger, or press Ctrl-C to end", "ZORBIX."}},
        {20,
         3,
         {"ZORBIX needs a", "terminal of at least", "80 x 25 (this one is"}},
        {6, 2, {"ZORBIX", "needs"}},
        {4, 1, {"ZORB"}}, // a word longer than the row is cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << " x " << c.rows);
        EXPECT_EQ(TooSmallNotice(c.cols, c.rows), c.lines);
    }
}

// An Esc that a terminal (GNU screen with the mouse on) held back and sends together with
// what came next, sequences in pieces, and a lone Esc: what comes out, and nothing typed.
TEST(NcursesTerminal, EscAndSequencesTogetherOrInPieces)
{
    const Input press = Mouse{Mouse::Action::Press, 1, 15, 30, false};
    const Input release = Mouse{Mouse::Action::Release, 1, 15, 30, false};
    struct Case {
        const char* name;
        std::vector<std::string> writes;
        std::vector<Input> inputs;
    };
    const Case cases[] = {
        {"esc and a click in one read", {"\x1b\x1b[<0;30;15M\x1b[<0;30;15m"}, {kEsc, press, release}},
        {"esc and an arrow in one read", {"\x1b\x1b[A"}, {kEsc, kUp}},
        {"esc and a legacy click in one read", {"\x1b\x1b[M >/"}, {kEsc, press}},
        {"a lone esc", {"\x1b"}, {kEsc}},
        {"a click in pieces", {"\x1b[<0;3", "0;15", "M"}, {press}},
        {"an esc, then a click in pieces", {"\x1b\x1b", "[<0;30;1", "5M"}, {kEsc, press}},
    };
    OnTerminal("xterm-256color", [&](RecordingPty& pty, NcursesTerminal& terminal) {
        const Screen screen;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            for (const std::string& bytes : c.writes)
                pty.Send(bytes);
            for (const Input& want : c.inputs) {
                const Input got = terminal.ReadInput(screen);
                EXPECT_EQ(got.is_mouse, want.is_mouse);
                if (got.is_mouse) {
                    EXPECT_EQ(got.mouse.action, want.mouse.action);
                    EXPECT_EQ(got.mouse.row, want.mouse.row);
                    EXPECT_EQ(got.mouse.col, want.mouse.col);
                } else {
                    EXPECT_EQ(got.key, want.key);
                }
            }
            pty.Send("q"); // the next key comes next: nothing of the sequences was typed
            const Input next = terminal.ReadInput(screen);
            EXPECT_FALSE(next.is_mouse);
            EXPECT_EQ(next.key, Char('q'));
        }
    });
}

// A sequence whose rest never comes is given up after a while: the next key is a key, not the
// sequence's end.
TEST(NcursesTerminal, ASequenceCutShortDoesNotSwallowTheNextKey)
{
    OnTerminal("xterm-256color", [&](RecordingPty& pty, NcursesTerminal& terminal) {
        const Screen screen;
        pty.Send("\x1b[1;");
        EXPECT_EQ(terminal.ReadInputWithin(screen, 800), std::nullopt); // nothing of it typed
        pty.Send("q");
        const std::optional<Input> next = terminal.ReadInputWithin(screen, 5000);
        ASSERT_TRUE(next.has_value()) << "the key went into the sequence";
        EXPECT_FALSE(next->is_mouse);
        EXPECT_EQ(next->key, Char('q'));
    });
}

} // namespace
} // namespace zorbix
