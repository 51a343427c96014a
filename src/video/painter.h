// The terminal update for one frame, composed from the terminal's own capabilities (terminfo):
// only the cells that differ from what the terminal shows are sent, each run reached by the
// cheapest cursor motion, each colour change as one SGR sequence, blank stretches erased
// where the terminal erases in the current background. Part of the terminal backend.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "video/screen.h"

namespace zorbix {

// The terminal's string capability `name` without padding; "" where it has none.
std::string TerminalString(const char* name);

// What one character code shows as: the character to send, from the terminal's line-drawing
// set when `acs`.
struct Glyph {
    wchar_t ch = L' ';
    bool acs = false;
};

class Painter {
  public:
    // Reads the capabilities of the terminal now set up (after newterm).
    explicit Painter(FILE* out);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Composes the changes from what the terminal shows to `screen`'s cells and the move of
    // the cursor to its place (visibility and shape are the caller's); sent by Flush.
    void Paint(const Screen& screen, const std::array<Glyph, 256>& glyphs);
    // Adds a capability string (the cursor's visibility or shape) to what Flush sends.
    void Add(const std::string& bytes);
    // Sends what is composed in one write: the terminal gets a frame whole.
    void Flush();
    // The terminal's contents and pen are unknown (start, resize, after another program):
    // the next frame clears and paints everything.
    void Invalidate();
    // Leaves the pen plain and the normal character set, for whoever writes next (and sends
    // what is composed).
    void Plain();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zorbix
