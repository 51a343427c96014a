// The real terminal backend on a pseudo-terminal: the bytes an xterm sends for each key come
// out as the program's keys, through the terminal description and the backend's own tables.
#include "video/ncurses_terminal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace zorbix {
namespace {

// An 80 x 25 pseudo-terminal whose master side is drained, so that drawing never blocks.
class Pty {
  public:
    Pty()
    {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
            return;
        drain_ = std::thread([this] {
            char buffer[4096];
            while (!stop_) {
                pollfd in{master_, POLLIN, 0};
                if (poll(&in, 1, 20) > 0 && read(master_, buffer, sizeof buffer) <= 0)
                    break;
            }
        });
    }
    ~Pty()
    {
        stop_ = true;
        if (drain_.joinable())
            drain_.join();
        if (master_ >= 0)
            close(master_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool Open() const { return master_ >= 0; }
    int Slave() const { return slave_; }
    void Send(const std::string& bytes) const
    {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

  private:
    int master_ = -1, slave_ = -1;
    std::atomic<bool> stop_{false};
    std::thread drain_;
};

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
    setenv("TERM", "xterm-256color", 1);
    Pty pty;
    ASSERT_TRUE(pty.Open());
    FILE* tty = fdopen(pty.Slave(), "r+");
    ASSERT_NE(tty, nullptr);
    {
        NcursesTerminal terminal(tty, tty);
        const Screen screen;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            pty.Send(c.bytes);
            const Key key = terminal.Read(screen);
            EXPECT_EQ(key.length, c.key.length);
            EXPECT_EQ(key.code, c.key.code);
        }
        terminal.Restore();
    }
    std::fclose(tty);
}

} // namespace
} // namespace zorbix
