// The real terminal: shows the cells with ncursesw, reads keys, and owns set-up and restore.
// One instance, made by main; its destructor restores the terminal.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "video/keyboard.h"

namespace zorbix {

// The set-up could not be done (no terminal, a TERM that cannot address the cursor).
struct TerminalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a terminal of `cols` x `rows`, too small for the program, shows instead: lines broken
// between words, no more than fit.
std::vector<std::string> TooSmallNotice(int cols, int rows);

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
    std::optional<Key> ReadWithin(const Screen& screen, int milliseconds) override;
    Input ReadInput(const Screen& screen) override;
    std::optional<Input> ReadInputWithin(const Screen& screen, int milliseconds) override;
    void Suspend() override;
    void Resume() override;
    // Through OSC 52 with the next frame, where the terminal names the clipboard string and
    // ZORBIX_OSC52 is not 0; elsewhere nothing is sent.
    void SendToClipboard(const std::string& text) override;
    // Shows the cells and the cursor now, without waiting for a key.
    void Present(const Screen& screen);
    // Ends curses and resets the cursor; safe to call more than once.
    void Restore();

  private:
    // Waits for a key (or, when `take_mouse`, a mouse report), for ever when `milliseconds`
    // is negative.
    std::optional<Input> Wait(const Screen& screen, int milliseconds, bool take_mouse);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zorbix
