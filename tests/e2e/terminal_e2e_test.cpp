// The real zorbix in tmux at 80 x 25: what the terminal shows, and what is left of it after.
#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "e2e/terminal_state.h"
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

// What the kernel counts for a process: how often it has given up the processor and been
// woken again (voluntary context switches), and the clock ticks it has run.
struct Activity {
    long wakeups = -1;
    long ticks = -1;
    bool operator==(const Activity&) const = default;
};

Activity ActivityOf(int pid)
{
    Activity a;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            a.wakeups = std::stol(line.substr(line.find(':') + 1));
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return a;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // After the name: state is field 3 of the line; utime and stime are fields 14 and 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14)
            utime = std::stol(field);
        if (n == 15)
            stime = std::stol(field);
    }
    a.ticks = utime + stime;
    return a;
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
    // White on blue for the design, black on white for row 25 (ANSI 7 on 4, 0 on 7).
    const TermState shown = ParseTmux(z.tmux.Capture(true), 0, 0, false);
    for (int col = 1; col <= 5; ++col) {
        const TermCell& c = shown.cells[static_cast<size_t>(Screen::Index(1, col))];
        EXPECT_EQ(c.ch, std::string(1, "Hello"[col - 1]));
        EXPECT_EQ(c.fg, 7);
        EXPECT_EQ(c.bg, 4);
    }
    for (int col = 2; col <= 11; ++col) {
        const TermCell& c = shown.cells[static_cast<size_t>(Screen::Index(25, col))];
        EXPECT_EQ(c.ch, std::string(1, "ESC = cmds"[col - 2]));
        if (c.ch != " ") {
            EXPECT_EQ(c.fg, 0) << col;
            EXPECT_EQ(c.bg, 7) << col;
        }
    }
    EXPECT_EQ(z.tmux.Format("#{cursor_y} #{cursor_x}"), "1 5");
}

TEST(Terminal, IdleProgramSleeps)
{
    Zorbix z;
    z.ReachEditor();
    const int pid = z.Pid();
    ASSERT_TRUE(z.tmux.WaitFor([&] { return ProcessState(pid) == 'S'; }));
    // Blocked in its key wait, the program is never woken while nothing happens: neither
    // a timer nor a busy loop may make it run.
    const Activity idle = ActivityOf(pid);
    ASSERT_GE(idle.wakeups, 0);
    for (int i = 0; i < 5; ++i) {
        z.tmux.WaitFor([] { return false; }, std::chrono::milliseconds(100)); // the pane only
        EXPECT_EQ(ProcessState(pid), 'S');
    }
    const Activity later = ActivityOf(pid);
    EXPECT_EQ(later.wakeups, idle.wakeups) << "woken while idle";
    EXPECT_EQ(later.ticks, idle.ticks) << "ran while idle";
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

bool Gone(int pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }

// The terminal goes away (its tmux server killed) while the shell in front of the program
// ignores the hang-up: the program must end by itself, status 129, leaving no process behind.
// With the hang-up signal blocked, only the failing read can tell it.
TEST(Terminal, ADeadTerminalEndsTheProgram)
{
    const struct {
        const char* what;
        std::string launch;
    } cases[] = {
        {"hang-up signal", ZORBIX_BIN},
        {"read error only", "python3 block_hup.py " + std::string(ZORBIX_BIN)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile("block_hup.py", "import os, signal, sys\n"
                                  "signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGHUP})\n"
                                  "os.execv(sys.argv[1], sys.argv[1:])\n");
        const std::string status = dir.Path() + "/status";
        TmuxSession tmux(dir.Path(),
                         "sh -c 'trap \"\" HUP; " + c.launch + "; echo $? >" + status + "'");
        ASSERT_TRUE(tmux.WaitForText("SELECT")) << tmux.Capture();
        const int shell = tmux.Pid();
        const int program = std::atoi(Shell("pgrep -P " + std::to_string(shell)).c_str());
        ASSERT_GT(program, 0);
        const int server = std::atoi(tmux.Format("#{pid}").c_str());
        ASSERT_GT(server, 0);
        kill(server, SIGKILL);
        EXPECT_TRUE(tmux.WaitFor([&] { return !ReadFile(status).empty(); }))
            << "still running, state " << ProcessState(program);
        EXPECT_EQ(ReadFile(status), "129\n");
        EXPECT_TRUE(tmux.WaitFor([&] { return Gone(program); })) << ProcessState(program);
        if (!Gone(program))
            kill(program, SIGKILL); // leave no spinning process behind a failure
    }
}

TEST(Terminal, CtrlCAtTheChoiceEndsTheProgram)
{
    Zorbix z;
    ASSERT_TRUE(z.tmux.WaitForText("SELECT")) << z.tmux.Capture();
    z.tmux.Keys({"Escape"}); // does nothing there
    z.tmux.WaitFor([] { return false; }, std::chrono::milliseconds(80));
    z.tmux.Keys({"C-c"});
    EXPECT_EQ(z.WaitForExit(), 130) << z.tmux.Capture();
    EXPECT_EQ(z.tmux.Format("#{alternate_on}"), "0");
    EXPECT_EQ(z.tmux.Format("#{cursor_flag}"), "1");
}

// Terminals that cannot show the screen: a message on standard error and status 1, and
// nothing drawn (the pane never switches to the alternate screen, nothing but our line shows).
TEST(Terminal, TerminalsThatCannotAddressTheCursorAreRefused)
{
    TempDir dir;
    // An entry that clears the screen but cannot move the cursor.
    WriteFile("nocup.src", "nocup|a terminal without cursor addressing,\n\tcols#80, lines#25, "
                           "clear=\\E[H\\E[J, bel=^G,\n");
    int tic_status = 0;
    const std::string tic = Shell("tic -o " + dir.Path() + "/terminfo nocup.src 2>&1", &tic_status);
    ASSERT_EQ(tic_status, 0) << tic;
    const struct {
        const char* what;
        std::string env;
        std::string message;
    } cases[] = {
        {"dumb", "TERM=dumb", "the terminal type \"dumb\""},
        {"empty", "TERM=", "TERM is not set"},
        {"unset", "-u TERM", "TERM is not set"},
        {"unknown", "TERM=no-such-terminal", "the terminal type \"no-such-terminal\""},
        {"no cup", "TERMINFO=" + dir.Path() + "/terminfo TERM=nocup",
         "the terminal type \"nocup\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("err");
        TmuxSession tmux(dir.Path(), "sh -c 'env " + c.env + " " + ZORBIX_BIN +
                                         " 2>err; echo \"[zorbix exited $?]\"; exec sleep 600'");
        ASSERT_TRUE(tmux.WaitForText("[zorbix exited ")) << tmux.Capture();
        EXPECT_NE(tmux.Capture().find("[zorbix exited 1]"), std::string::npos) << tmux.Capture();
        const std::string err = ReadFile("err");
        EXPECT_EQ(err.rfind("zorbix: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        std::string shown = tmux.Capture();
        shown.erase(
            std::remove_if(shown.begin(), shown.end(),
                           [](char ch) { return std::isspace(static_cast<unsigned char>(ch)); }),
            shown.end());
        EXPECT_EQ(shown, "[zorbixexited1]");
        EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
    }
}

} // namespace
} // namespace zorbix::test
