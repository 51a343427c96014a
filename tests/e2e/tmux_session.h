// The built program in a tmux pane of its own server: keys by name, the pane read back,
// waiting by polling instead of sleeping.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/shell.h"

namespace zorbix::test {

class TmuxSession {
  public:
    // Starts `command` in `directory` in an 80 x 25 pane, with TERM and the locale given.
    TmuxSession(const std::string& directory, const std::string& command, int width = 80,
                int height = 25, const std::string& term = "xterm-256color",
                const std::string& locale = "C.UTF-8");
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // tmux key names ("F1", "Enter", "Down", "C-e") or, with Literal, text as typed.
    void Keys(const std::vector<std::string>& names);
    void Literal(const std::string& text);
    void Resize(int width, int height);
    // The pane's text, rows joined with '\n'; with escapes, colours too.
    std::string Capture(bool escapes = false) const;
    std::string Row(int row) const; // 1-based
    // A tmux format about the pane, e.g. "#{alternate_on}", "#{cursor_x}".
    std::string Format(const std::string& format) const;
    bool Dead() const { return Format("#{pane_dead}") == "1"; }
    int ExitStatus() const;
    int Pid() const;
    // Polls until `ready` holds (up to `timeout`); false when it never did.
    bool WaitFor(const std::function<bool()>& ready,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(8000)) const;
    bool WaitForText(const std::string& text) const;
    bool WaitForRow(int row, const std::string& text) const;

  private:
    std::string Tmux(const std::string& args) const;
    std::string socket_;

  public:
    const std::string& Socket() const { return socket_; }
};

} // namespace zorbix::test
