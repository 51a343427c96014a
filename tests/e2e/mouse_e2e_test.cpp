// The mouse with the real zorbix in tmux, under several terminal types: the terminal's mouse
// mode while it runs and after every way out, clicks from a real tmux client (tmux encodes
// them as the program asked), and reports written straight to the pane in both encodings.
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/start_up.h"
#include "e2e/model_screens.h"
#include "e2e/terminal_state.h"
#include "e2e/zorbix_session.h"
#include "editor/program.h"
#include "support/temp_dir.h"
#include "video/console.h"

namespace zorbix::test {
namespace {

const char* const kTerminals[] = {"xterm-256color", "screen", "tmux-256color"};

// The background of a cell as the pane shows it: a palette number, -1 the default.
int BackgroundAt(const TmuxSession& tmux, int row, int col)
{
    return ReadPane(tmux).cells[static_cast<size_t>(Screen::Index(row, col))].bg;
}

// zorbix under TERM=`term` with `args` and `env` (assignments) in front.
struct MouseZorbix : Zorbix {
    explicit MouseZorbix(const std::string& term, const std::string& args = "",
                         const std::string& env = "")
        : Zorbix(term, args, env)
    {
    }
    // "button sgr": the pane's mouse modes as tmux keeps them (presses, releases and drags,
    // which replace the plain presses in tmux; the SGR form).
    std::string Modes() const { return tmux.Format("#{mouse_button_flag} #{mouse_sgr_flag}"); }
    std::string Cursor() const { return tmux.Format("#{cursor_y} #{cursor_x} #{cursor_flag}"); }
    bool WaitForCursor(int row, int col) const
    {
        const std::string want = std::to_string(row - 1) + " " + std::to_string(col - 1) + " 1";
        return tmux.WaitFor([&] { return Cursor() == want; });
    }
    // A report written to the program as a terminal would send it.
    void Sgr(int row, int col, int button = 0, bool press = true)
    {
        tmux.Literal("\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" +
                     std::to_string(row) + (press ? "M" : "m"));
    }
    void Click(int row, int col)
    {
        Sgr(row, col);
        Sgr(row, col, 0, false);
    }
    void Legacy(int row, int col, int button = 0) const
    {
        char hex[64];
        std::snprintf(hex, sizeof hex, "1b 5b 4d %x %x %x", button + 32, col + 32, row + 32);
        Shell("tmux -L " + tmux.Socket() + " send-keys -t 0 -H " + hex);
    }
};

// A tmux client attached on a pseudo-terminal of its own (xterm-256color, 80 x 25): what is
// written to it is what a terminal sends when the mouse is used, and tmux passes it on to the
// program in the encoding the program asked for, or not at all when it asked for none.
class RealClient {
  public:
    explicit RealClient(const MouseZorbix& z) : z_(z)
    {
        const std::string fifo = z.dir.Path() + "/client-input";
        mkfifo(fifo.c_str(), 0600);
        const std::string command =
            "stty rows 25 cols 80; tmux -L " + z.tmux.Socket() + " attach -t 0";
        pid_ = fork();
        if (pid_ == 0) {
            // read-write, so that opening never waits for the writer
            const int in = open(fifo.c_str(), O_RDWR);
            const int null = open("/dev/null", O_WRONLY);
            if (in < 0 || null < 0)
                _exit(127);
            dup2(in, 0);
            dup2(null, 1);
            dup2(null, 2);
            setenv("TERM", "xterm-256color", 1);
            execlp("script", "script", "-qfc", command.c_str(), "/dev/null",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        z.tmux.WaitFor([&] {
            fd_ = open(fifo.c_str(), O_WRONLY | O_NONBLOCK); // fails until the reader is there
            return fd_ >= 0;
        });
        attached_ =
            fd_ >= 0 && z.tmux.WaitFor([&] { return z.tmux.Format("#{session_attached}") == "1"; });
    }
    ~RealClient()
    {
        if (fd_ >= 0)
            close(fd_);
        if (pid_ <= 0)
            return;
        Shell("tmux -L " + z_.tmux.Socket() + " detach-client -s 0 2>/dev/null");
        const bool ended = z_.tmux.WaitFor([&] { return waitpid(pid_, nullptr, WNOHANG) == pid_; },
                                           std::chrono::milliseconds(3000));
        if (!ended) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    RealClient(const RealClient&) = delete;
    RealClient& operator=(const RealClient&) = delete;

    bool Attached() const { return attached_; }
    // A left click as the terminal reports it when the mouse is on (xterm's SGR form).
    void Click(int row, int col) const
    {
        const std::string at = std::to_string(col) + ";" + std::to_string(row);
        Write("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
    }
    void Write(const std::string& bytes) const
    {
        [[maybe_unused]] ssize_t n = write(fd_, bytes.data(), bytes.size());
    }

  private:
    const MouseZorbix& z_;
    pid_t pid_ = -1;
    int fd_ = -1;
    bool attached_ = false;
};

TEST(MouseE2e, ModeIsOnWhileRunningAndOffAfterEveryWayOut)
{
    struct Way {
        const char* name;
        int signo; // 0: the menu's To DOS
    };
    const Way ways[] = {
        {"To DOS", 0}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
    for (const char* term : kTerminals) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(term) + ", " + way.name);
            MouseZorbix z(term);
            ASSERT_TRUE(z.tmux.WaitForText("SELECT")) << z.tmux.Capture();
            EXPECT_TRUE(z.tmux.WaitFor([&] { return z.Modes() == "1 1"; })) << z.Modes();
            z.ReachEditor();
            EXPECT_EQ(z.Modes(), "1 1");
            if (way.signo == 0) {
                z.tmux.Keys({"F1", "5", "4", "Y"});
            } else {
                kill(z.Pid(), way.signo);
            }
            EXPECT_EQ(z.WaitForExit(), way.signo == 0 ? 0 : 128 + way.signo) << z.tmux.Capture();
            EXPECT_EQ(z.Modes(), "0 0");
            EXPECT_EQ(z.tmux.Format("#{mouse_any_flag} #{mouse_button_flag}"), "0 0");
            EXPECT_EQ(z.tmux.Format("#{alternate_on}"), "0");
        }
    }
}

// A sibling program gets the terminal with the mouse off; when it cannot be started, the
// mouse is on again with the editor, and a click closes the message.
TEST(MouseE2e, HandOverGivesTheMouseBackAndTakesItAgain)
{
    for (const bool found : {true, false}) {
        SCOPED_TRACE(found ? "started" : "not found");
        MouseZorbix z("tmux-256color", "", "PATH=$PWD/bin:$PATH");
        if (found) {
            mkdir("bin", 0700);
            WriteFile("bin/tamrix71", "#!/bin/sh\necho SIBLING RUNNING\nexec sleep 30\n");
            chmod("bin/tamrix71", 0700);
        }
        z.ReachEditor();
        z.tmux.Keys({"F1", "5", "2"});
        ASSERT_TRUE(z.tmux.WaitForText("(Y/N)")) << z.tmux.Capture();
        z.tmux.Keys({"Y"});
        if (found) {
            ASSERT_TRUE(z.tmux.WaitForText("SIBLING RUNNING")) << z.tmux.Capture();
            EXPECT_EQ(z.Modes(), "0 0");
            continue;
        }
        ASSERT_TRUE(z.tmux.WaitForText("Cannot start tamrix71")) << z.tmux.Capture();
        EXPECT_EQ(z.Modes(), "1 1");
        z.Click(2, 2);
        ASSERT_TRUE(z.tmux.WaitFor([&] {
            return z.tmux.Capture().find("Cannot start") == std::string::npos;
        })) << z.tmux.Capture();
        z.Click(6, 9);
        ASSERT_TRUE(z.WaitForCursor(6, 9)) << z.Cursor();
    }
}

TEST(MouseE2e, OffByOptionByEnvironmentAndWithoutMouseReporting)
{
    struct Case {
        const char* name;
        const char* term;
        const char* args;
        const char* env;
    };
    const Case cases[] = {
        {"--no-mouse", "xterm-256color", " --no-mouse", ""},
        {"--no-mouse under screen", "screen", " --no-mouse", ""},
        {"ZORBIX_MOUSE=0", "tmux-256color", "", "ZORBIX_MOUSE=0"},
        {"a terminal type without mouse reporting", "vt100", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseZorbix z(c.term, c.args, c.env);
        z.ReachEditor();
        EXPECT_EQ(z.Modes(), "0 0");
        RealClient client(z);
        ASSERT_TRUE(client.Attached());
        client.Click(14, 52); // tmux keeps it: the pane asked for no mouse
        z.tmux.Keys({"Right"});
        ASSERT_TRUE(z.WaitForCursor(1, 2)) << z.Cursor();
        EXPECT_NE(z.tmux.Row(25).find("Row = 1    Col = 2 "), std::string::npos) << z.tmux.Row(25);
    }
    // Any other value leaves the mouse on.
    MouseZorbix z("xterm-256color", "", "ZORBIX_MOUSE=1");
    z.ReachEditor();
    EXPECT_EQ(z.Modes(), "1 1");
}

TEST(MouseE2e, RealClicksPlaceTheCursorOnTheDesign)
{
    for (const char* term : kTerminals) {
        SCOPED_TRACE(term);
        MouseZorbix z(term);
        z.ReachEditor();
        RealClient client(z);
        ASSERT_TRUE(client.Attached());
        client.Click(14, 52);
        ASSERT_TRUE(z.WaitForCursor(14, 52)) << z.Cursor();
        EXPECT_NE(z.tmux.Row(25).find("Row = 14   Col = 52 "), std::string::npos) << z.tmux.Row(25);
        client.Click(25, 10); // the status line: nothing
        client.Click(24, 80);
        ASSERT_TRUE(z.WaitForCursor(24, 80)) << z.Cursor();
        z.tmux.Literal("x");
        ASSERT_TRUE(z.WaitForCursor(24, 1)) << z.Cursor(); // typed there, then wrapped
        EXPECT_EQ(z.tmux.Row(24).substr(79, 1), "x");
    }
}

// Report forms written straight to the program: SGR and legacy, beyond column 95 too.
TEST(MouseE2e, BothEncodingsAndColumnsBeyond95)
{
    for (const char* term : kTerminals) {
        SCOPED_TRACE(term);
        MouseZorbix z(term);
        z.ReachEditor();
        z.Legacy(9, 33);
        ASSERT_TRUE(z.WaitForCursor(9, 33)) << z.Cursor();
        z.Click(3, 7);
        ASSERT_TRUE(z.WaitForCursor(3, 7)) << z.Cursor();
        z.tmux.Keys({"F1"});
        ASSERT_TRUE(z.tmux.WaitForText("Main Menu")) << z.tmux.Capture();
        z.tmux.Keys({"Enter"});
        ASSERT_TRUE(z.tmux.WaitForText("[Menu]")) << z.tmux.Capture();
        z.Click(11, 120); // outside the submenu, beyond column 95: Escape
        ASSERT_TRUE(z.tmux.WaitForText("Main Menu")) << z.tmux.Capture();
        z.tmux.Keys({"Enter"});
        ASSERT_TRUE(z.tmux.WaitForText("[Menu]")) << z.tmux.Capture();
        z.Legacy(11, 100); // the same in the legacy form: bytes above 127
        ASSERT_TRUE(z.tmux.WaitForText("Main Menu")) << z.tmux.Capture();
        z.Legacy(20, 5); // outside the main menu: no Escape there
        z.tmux.Keys({"Down"});
        // the bar on Edit (red, palette 1), File plain again (white, 7)
        ASSERT_TRUE(z.tmux.WaitFor([&] { return BackgroundAt(z.tmux, 12, 40) == 1; }))
            << z.tmux.Capture(true);
        EXPECT_EQ(BackgroundAt(z.tmux, 11, 40), 7);
        EXPECT_NE(z.tmux.Capture().find("Main Menu"), std::string::npos);
        EXPECT_EQ(z.tmux.Format("#{cursor_flag}"), "0"); // hidden in menus
    }
}

// One step of a road: a key (its tmux name and the key it gives) or mouse reports, sent
// through the real client.
struct Step {
    std::string name;
    std::vector<Input> inputs;
};
Step KeyStep(const std::string& tmux_name, Key key) { return {tmux_name, {key}}; }
Step ClickStep(int row, int col)
{
    return {"", {LeftClick(row, col), Mouse{Mouse::Action::Release, 1, row, col}}};
}
Step DoubleClickStep(int row, int col)
{
    const Mouse release{Mouse::Action::Release, 1, row, col};
    return {"", {LeftClick(row, col), release, DoubleClick(row, col), release}};
}

// The new user's road: F1, click File, click Save twice; then Draw, Box, Y, a click and a
// double click on the far corner and a style clicked twice. After every step the pane shows
// the program's own screen, cell for cell with the cursor; and the files hold the work.
TEST(MouseE2e, SaveAndDrawABoxWithTheMouse)
{
    // the main menu: items on rows 11-15 from column 32, File highlighted; the box styles on
    // rows 12-15 from column 39
    const std::vector<Step> steps = {
        KeyStep("S", Char('S')),  ClickStep(4, 3),
        KeyStep("F1", kF1),       ClickStep(11, 36), // File: highlighted already, so chosen
        ClickStep(12, 36),                           // Save: highlighted
        ClickStep(12, 40),                           // and chosen
        ClickStep(3, 3),                             // the dialog takes no clicks
        KeyStep("Enter", kEnter), KeyStep("F1", kF1),
        ClickStep(13, 36),                           // Draw: highlighted, then chosen
        ClickStep(13, 36),        ClickStep(11, 36), // Box
        KeyStep("y", Char('y')),  ClickStep(12, 30),
        DoubleClickStep(10, 20), // the far corner
        ClickStep(15, 40),       // the double style, the list's fourth line
        ClickStep(15, 40),
    };
    const std::vector<Screen> model = ModelScreens(steps);
    const TermType types[] = {{"tmux-256color", 256, true, "C.UTF-8"},
                              {"screen", 8, true, "C.UTF-8"}};
    for (const TermType& type : types) {
        SCOPED_TRACE(type.term);
        MouseZorbix z(type.term);
        ASSERT_TRUE(z.tmux.WaitForText("SELECT")) << z.tmux.Capture();
        RealClient client(z);
        ASSERT_TRUE(client.Attached());
        for (size_t k = 0; k < steps.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "step " << k);
            if (!steps[k].name.empty()) {
                z.tmux.Keys({steps[k].name});
            } else {
                std::string bytes; // the whole step in one write: a double click stays one
                for (const Input& input : steps[k].inputs) {
                    const Mouse& m = input.mouse;
                    bytes += "\x1b[<0;" + std::to_string(m.col) + ";" + std::to_string(m.row) +
                             (m.action == Mouse::Action::Release ? "m" : "M");
                }
                client.Write(bytes);
            }
            ASSERT_EQ(WaitForPane(z.tmux, Expected(model[k], type)), "");
        }
        EXPECT_EQ(ReadFile("SAMPLE.SCR").size(), 26u * 80u); // saved before the box
        // the box from (4, 3) to (10, 20): double lines
        std::string top = "  \xE2\x95\x94";
        for (int i = 0; i < 16; ++i)
            top += "\xE2\x95\x90";
        EXPECT_EQ(z.tmux.Row(4).substr(0, top.size() + 3), top + "\xE2\x95\x97");
        EXPECT_EQ(z.tmux.Row(10).substr(0, 5), "  \xE2\x95\x9A");
        EXPECT_NE(z.tmux.Row(25).find("Row = 10   Col = 20 "), std::string::npos) << z.tmux.Row(25);
    }
}

// The F8 list scrolls by the wheel and a click chooses.
TEST(MouseE2e, WheelInTheCharacterList)
{
    for (const char* term : kTerminals) {
        SCOPED_TRACE(term);
        MouseZorbix z(term);
        z.ReachEditor();
        z.tmux.Keys({"F8"});
        ASSERT_TRUE(z.tmux.WaitForText("Select From List and Press Enter")) << z.tmux.Capture();
        for (int i = 0; i < 10; ++i)
            z.Sgr(12, 40, 65); // down: past the window's 8 lines
        z.Sgr(12, 40, 64);     // and one up
        z.Click(10, 40);       // the window's first line: entry 4, code 177
        z.Click(10, 40);
        ASSERT_TRUE(z.tmux.WaitForRow(25, "Col = 2 ")) << z.tmux.Capture();
        EXPECT_EQ(z.tmux.Row(1).substr(0, 3), "\xE2\x96\x92"); // 177, the middle shade
    }
}

} // namespace
} // namespace zorbix::test
