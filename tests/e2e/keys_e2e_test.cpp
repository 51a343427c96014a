// Esc and the sequences after it with the real zorbix: in tmux, bytes arriving together as a
// terminal that held the Esc back sends them; under GNU screen, which holds a lone Esc while
// the mouse is reported, the mouse stays off unless asked for and Esc works.
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "e2e/terminal_state.h"
#include "e2e/zorbix_session.h"

namespace zorbix::test {
namespace {

// Bytes straight to the program, in one write.
void SendHex(const TmuxSession& tmux, const std::string& hex)
{
    Shell("tmux -L " + tmux.Socket() + " send-keys -t 0 -H " + hex);
}

TEST(Keys, EscThenAClickInOneReadTypesNothing)
{
    const struct {
        const char* term;
        const char* env; // before the program: "env -i" clears the environment, as over ssh
    } cases[] = {
        {"xterm-256color", ""}, {"screen", ""},     {"tmux-256color", ""},
        {"xterm", ""},          {"xterm-256color", "env -i"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.env << " TERM=" << c.term);
        Zorbix z(c.term, "", c.env);
        z.ReachEditor();
        // Esc opens the key help, the click closes it; then Z is typed where the cursor was.
        SendHex(z.tmux, "1b 1b 5b 3c 30 3b 33 30 3b 31 35 4d");
        z.tmux.Literal("Z");
        ASSERT_TRUE(z.tmux.WaitForRow(25, "Col = 2 ")) << z.tmux.Capture();
        EXPECT_EQ(z.tmux.Row(1), "Z" + std::string(79, ' '));
        EXPECT_EQ(z.tmux.Capture().find("Function Key Commands"), std::string::npos);
        EXPECT_EQ(z.tmux.Format("#{cursor_y} #{cursor_x}"), "0 1");
        // The row in the design's white on blue (ANSI 7 on 4), its blanks too.
        const TermState shown = ParseTmux(z.tmux.Capture(true), 0, 0, false);
        for (int col = 1; col <= kScreenCols; ++col) {
            const TermCell& cell = shown.cells[static_cast<size_t>(Screen::Index(1, col))];
            if (!cell.known)
                continue; // erased to the row's end: tmux does not say in what
            EXPECT_EQ(cell.ch, col == 1 ? "Z" : " ") << col;
            EXPECT_EQ(cell.bg, 4) << col;
            if (col == 1 || cell.fg != -1) {
                EXPECT_EQ(cell.fg, 7) << col;
            }
        }
    }
}

// An arrow right behind an Esc, and two Escs: each key acts, nothing is typed.
TEST(Keys, EscThenAnArrowInOneRead)
{
    Zorbix z;
    z.ReachEditor();
    z.tmux.Literal("ab");
    ASSERT_TRUE(z.tmux.WaitForRow(25, "Col = 3 "));
    SendHex(z.tmux, "1b 1b 5b 42"); // Esc, Down: the help closes on Down
    z.tmux.Literal("c");
    ASSERT_TRUE(z.tmux.WaitForRow(25, "Col = 4 ")) << z.tmux.Capture();
    EXPECT_EQ(z.tmux.Row(1), "abc" + std::string(77, ' '));
}

std::string Trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

// A terminal too small for the program says so, between words, and that Ctrl-C ends it; in
// the editor too, where Ctrl-C otherwise does nothing, the unsaved design kept for next time.
TEST(Keys, CtrlCEndsTheProgramWhileTheTerminalIsTooSmall)
{
    Zorbix z;
    z.ReachEditor();
    z.tmux.Keys({"C-c"}); // the editor ignores it
    z.tmux.Literal("abc");
    ASSERT_TRUE(z.tmux.WaitForRow(25, "Col = 4 ")) << z.tmux.Capture();
    z.tmux.Resize(60, 20);
    ASSERT_TRUE(z.tmux.WaitForText("Ctrl-C")) << z.tmux.Capture();
    EXPECT_EQ(Trimmed(z.tmux.Row(1)), "ZORBIX needs a terminal of at least 80 x 25 (this one is 60");
    EXPECT_EQ(Trimmed(z.tmux.Row(2)), "x 20)");
    EXPECT_EQ(Trimmed(z.tmux.Row(3)), "Make it larger, or press Ctrl-C to end ZORBIX.");
    z.tmux.Keys({"C-c"});
    EXPECT_EQ(z.WaitForExit(), 130) << z.tmux.Capture();
    EXPECT_EQ(z.tmux.Format("#{alternate_on}"), "0");
    EXPECT_EQ(z.tmux.Format("#{cursor_flag}"), "1");
    EXPECT_NE(Shell("ls " + z.dir.Path() + "/.state/zorbix"), "") << "the unsaved design is lost";
}

class UnderGnuScreen : public testing::Test {
  protected:
    void SetUp() override
    {
        if (Shell("command -v screen").empty())
            GTEST_SKIP() << "GNU screen is not installed (apt-get install screen)";
    }
    // zorbix inside screen inside tmux, with `env` (assignments) before it. The user's
    // screenrc is not read; screen ends with the tmux server instead of detaching, so that
    // neither it nor the program outlives the test.
    struct Session {
        explicit Session(const std::string& env)
            : screen_dir(dir.Path() + "/.screen"), made_dir(mkdir(screen_dir.c_str(), 0700) == 0),
              tmux(dir.Path(), "env SCREENDIR=" + screen_dir + " " + env + " screen -c " +
                                   dir.Path() + "/screenrc -q " + ZORBIX_BIN)
        {
        }
        TempDir dir;
        bool sample_made = Zorbix::MakeSample();
        bool screenrc_made = WriteScreenrc(dir.Path() + "/screenrc");
        std::string screen_dir;
        bool made_dir;
        TmuxSession tmux;
        static bool WriteScreenrc(const std::string& path)
        {
            std::ofstream(path) << "autodetach off\n";
            return std::ifstream(path).good();
        }
        // Whether screen passed a mouse mode on to the terminal around it (tmux).
        bool MouseReported() const
        {
            return tmux.Format("#{mouse_standard_flag}#{mouse_button_flag}#{mouse_any_flag}")
                       .find('1') != std::string::npos;
        }
        void ReachEditor()
        {
            ASSERT_TRUE(sample_made && screenrc_made && made_dir);
            ASSERT_TRUE(tmux.WaitForText("SELECT")) << tmux.Capture();
            tmux.Keys({"S"});
            ASSERT_TRUE(tmux.WaitForRow(25, "ESC = cmds")) << tmux.Capture();
        }
    };
};

TEST_F(UnderGnuScreen, TheMouseIsOffAndEscActs)
{
    std::string processes; // a pattern for pgrep that its own shell's command line does not match
    {
        Session s("");
        processes = "pgrep -f '" + s.dir.Path() + "/screen[r]c'";
        s.ReachEditor();
        EXPECT_FALSE(s.MouseReported());
        s.tmux.Keys({"Escape"});
        EXPECT_TRUE(s.tmux.WaitForText("Function Key Commands")) << s.tmux.Capture();
        EXPECT_NE(Shell(processes), "");
    }
    // Neither screen nor the program in it is left running, detached.
    auto gone = [&] { return Shell(processes).empty(); };
    for (int i = 0; i < 100 && !gone(); ++i)
        Shell("sleep 0.05");
    EXPECT_TRUE(gone()) << Shell(processes);
}

TEST_F(UnderGnuScreen, TheMouseWhenAskedFor)
{
    Session s("ZORBIX_MOUSE=1");
    s.ReachEditor();
    EXPECT_TRUE(s.tmux.WaitFor([&] { return s.MouseReported(); }));
}

} // namespace
} // namespace zorbix::test
