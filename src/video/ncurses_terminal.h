// The real terminal: shows the cells with ncursesw, reads keys, and owns set-up and restore.
// One instance, made by main; its destructor restores the terminal.
#pragma once

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "video/keyboard.h"

namespace zorbix {

// A termination signal arrived while waiting for a key; the key loop unwinds to main.
struct TerminalSignal : std::runtime_error {
    explicit TerminalSignal(int number)
        : std::runtime_error("terminated by signal " + std::to_string(number)), signo(number)
    {
    }
    int signo;
};

// The set-up could not be done (no terminal, unknown TERM).
struct TerminalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class NcursesTerminal : public Keyboard {
  public:
    // `mouse`: ask the terminal for mouse reports, where it has them; without, the mouse is
    // left to the terminal (its own text selection).
    explicit NcursesTerminal(bool mouse = true);
    // On other terminal streams than the standard ones (a pseudo-terminal, in benchmarks).
    NcursesTerminal(FILE* in, FILE* out, bool mouse = true);
    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal&) = delete;
    NcursesTerminal& operator=(const NcursesTerminal&) = delete;

    Key Read(const Screen& screen) override;
    Input ReadInput(const Screen& screen) override;
    void Suspend() override;
    void Resume() override;
    // Shows the cells and the cursor now, without waiting for a key.
    void Present(const Screen& screen);
    // Ends curses and resets the cursor; safe to call more than once.
    void Restore();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zorbix
