// The real zorbix in tmux at 80 x 25: what the terminal shows, and what is left of it after.
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "e2e/zorbix_session.h"

namespace zorbix::test {
namespace {

char ProcessState(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

TEST(Terminal, DesignSurfaceTypingAndStatusLine)
{
    Zorbix z;
    z.ReachEditor();
    z.tmux.Literal("Hello");
    z.tmux.Keys({"Enter"});
    z.tmux.Literal("World");
    z.tmux.Keys({"Left", "Left", "IC"});
    z.tmux.Literal("xy");
    ASSERT_TRUE(z.tmux.WaitForRow(25, "Col = 6")) << z.tmux.Capture();
    EXPECT_EQ(z.tmux.Row(1).substr(0, 6), "Hello ");
    EXPECT_EQ(z.tmux.Row(2).substr(0, 8), "Worxyld ");
    EXPECT_EQ(z.tmux.Row(3), std::string(80, ' '));
    const std::string row25 = z.tmux.Row(25);
    EXPECT_EQ(row25.substr(0, 20), " ESC = cmds Ins=On  ");
    EXPECT_EQ(row25.substr(57, 8), "Row = 2 ");
    EXPECT_EQ(row25.substr(68, 8), "Col = 6 ");
    // White on blue for the design, black on white for row 25.
    const std::string colours = z.tmux.Capture(true);
    EXPECT_NE(colours.find("\x1b[37m\x1b[44mHello"), std::string::npos) << colours.substr(0, 200);
    EXPECT_NE(colours.find("\x1b[30m\x1b[47m ESC = cmds"), std::string::npos);
    EXPECT_EQ(z.tmux.Format("#{cursor_y} #{cursor_x}"), "1 5");
}

TEST(Terminal, IdleProgramSleeps)
{
    Zorbix z;
    z.ReachEditor();
    const int pid = z.Pid();
    for (int i = 0; i < 5; ++i) {
        z.tmux.WaitFor([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_EQ(ProcessState(pid), 'S');
    }
}

TEST(Terminal, TooSmallShowsNoticeThenTheSameScreen)
{
    Zorbix z;
    z.ReachEditor();
    z.tmux.Literal("abc");
    ASSERT_TRUE(z.tmux.WaitForRow(25, "Col = 4"));
    const std::string before = z.tmux.Capture();
    z.tmux.Resize(60, 20);
    // The notice is word-wrapped to the narrow width.
    auto notice = [&] {
        std::string text = z.tmux.Capture();
        for (char& ch : text)
            ch = ch == '\n' ? ' ' : ch;
        return text.find("ZORBIX needs a terminal of at least 80 x 25 (this one is 60 x 20)") !=
               std::string::npos;
    };
    ASSERT_TRUE(z.tmux.WaitFor(notice)) << z.tmux.Capture();
    z.tmux.Literal("zz"); // dropped while the notice shows
    z.tmux.Resize(80, 25);
    ASSERT_TRUE(z.tmux.WaitForRow(25, "Col = 4")) << z.tmux.Capture();
    // tmux keeps trailing blanks only where they were written; compare what shows.
    auto shown = [](std::string text) {
        std::string out, line;
        std::istringstream lines(text);
        while (std::getline(lines, line))
            out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
        return out;
    };
    EXPECT_EQ(shown(z.tmux.Capture()), shown(before));
}

TEST(Terminal, SignalsEndTheProgramAndRestoreTheTerminal)
{
    for (int signo : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signo);
        Zorbix z;
        z.ReachEditor();
        ASSERT_EQ(z.tmux.Format("#{alternate_on}"), "1");
        kill(z.Pid(), signo);
        EXPECT_EQ(z.WaitForExit(), 128 + signo) << z.tmux.Capture();
        EXPECT_EQ(z.tmux.Format("#{alternate_on}"), "0");
        EXPECT_EQ(z.tmux.Format("#{cursor_flag}"), "1");
    }
}

} // namespace
} // namespace zorbix::test
