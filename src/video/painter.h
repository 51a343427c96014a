// The terminal's output stage: holds what the terminal can do and what it shows, plans each
// frame from them (video/frame_plan.h) and sends it in one write. Part of the terminal backend.
#pragma once

#include <cstdio>
#include <string>

#include "video/frame_plan.h"
#include "video/screen.h"
#include "video/term_caps.h"

namespace zorbix {

class Painter {
  public:
    Painter(FILE* out, TermCaps caps);

    // Composes the changes from what the terminal shows to `screen`'s cells and the move of
    // the cursor to its place (visibility and shape are the caller's); sent by Flush.
    void Paint(const Screen& screen);
    // Adds a capability string (the cursor's visibility or shape) to what Flush sends.
    void Add(const std::string& bytes) { pending_ += bytes; }
    // Sends what is composed in one write: the terminal gets a frame whole.
    void Flush();
    // The terminal's contents and pen are unknown (start, resize, after another program):
    // the next frame clears and paints everything.
    void Invalidate();
    // The terminal's new size, which decides where erasing may colour cells off the surface.
    void Resize(int width, int height);
    // Leaves the pen plain and the normal character set, for whoever writes next (and sends
    // what is composed).
    void Plain();

  private:
    FILE* out_;
    TermCaps caps_;
    Shown shown_;
    std::string pending_;
};

} // namespace zorbix
