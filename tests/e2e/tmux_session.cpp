#include "e2e/tmux_session.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace zorbix::test {
namespace {

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char ch : text) {
        if (ch == '\'')
            quoted += "'\\''";
        else
            quoted += ch;
    }
    return quoted + "'";
}

int g_sessions = 0; // distinct socket names within one test binary

} // namespace

TmuxSession::TmuxSession(const std::string& directory, const std::string& command, int width,
                         int height, const std::string& term, const std::string& locale)
{
    socket_ = "zorbix-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++g_sessions);
    const std::string conf = "/tmp/" + socket_ + ".conf";
    // Nothing runs through the user's login shell (dash does not exec a command's last
    // program, so the pane's process would be the shell): the command is given as words, which
    // tmux runs directly, and its own shell, /bin/sh, execs the program.
    std::ofstream(conf) << "set -g remain-on-exit on\nset -g status off\nset -g escape-time 0\n"
                           "set -g default-shell /bin/sh\nset -g default-terminal " << term << "\n";
    Shell("tmux -L " + socket_ + " -f " + conf + " new-session -d -x " + std::to_string(width) +
          " -y " + std::to_string(height) + " -c " + Quote(directory) +
          // Unsaved work goes to the session's folder, never the user's own state folder.
          // A GNU screen around the test run is not the pane's terminal: its STY goes.
          " env -u STY XDG_STATE_HOME=" + Quote(directory + "/.state") + " TERM=" + Quote(term) +
          " LANG=" + Quote(locale) + " LC_ALL=" + Quote(locale) + " /bin/sh -c " +
          Quote("exec " + command) + " 2>&1");
    std::remove(conf.c_str());
}

TmuxSession::~TmuxSession() { Shell("tmux -L " + socket_ + " kill-server 2>/dev/null"); }

std::string TmuxSession::Tmux(const std::string& args) const
{
    return Shell("tmux -L " + socket_ + " " + args + " 2>/dev/null");
}

void TmuxSession::Keys(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        Tmux("send-keys -t 0 " + Quote(name));
}

void TmuxSession::Literal(const std::string& text) { Tmux("send-keys -t 0 -l " + Quote(text)); }

void TmuxSession::Resize(int width, int height)
{
    Tmux("resize-window -t 0 -x " + std::to_string(width) + " -y " + std::to_string(height));
}

std::string TmuxSession::Capture(bool escapes) const
{
    return Tmux(std::string("capture-pane -p -N -t 0") + (escapes ? " -e" : ""));
}

std::string TmuxSession::Row(int row) const
{
    std::istringstream lines(Capture());
    std::string line;
    for (int r = 1; std::getline(lines, line); ++r) {
        if (r == row) {
            // tmux drops trailing blanks; the pane is 80 columns wide.
            while (line.size() < 80)
                line += ' ';
            return line;
        }
    }
    return std::string(80, ' ');
}

std::string TmuxSession::Format(const std::string& format) const
{
    std::string out = Tmux("display-message -p -t 0 " + Quote(format));
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

int TmuxSession::ExitStatus() const { return std::atoi(Format("#{pane_dead_status}").c_str()); }

int TmuxSession::Pid() const { return std::atoi(Format("#{pane_pid}").c_str()); }

bool TmuxSession::WaitFor(const std::function<bool()>& ready,
                          std::chrono::milliseconds timeout) const
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ready();
}

bool TmuxSession::WaitForText(const std::string& text) const
{
    return WaitFor([&] { return Capture().find(text) != std::string::npos; });
}

bool TmuxSession::WaitForRow(int row, const std::string& text) const
{
    return WaitFor([&] { return Row(row).find(text) != std::string::npos; });
}

} // namespace zorbix::test
