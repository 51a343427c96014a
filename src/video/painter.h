// The terminal's output stage: holds what the terminal can do and what it shows, plans each
// frame from them (video/frame_plan.h) and sends it in one write. Part of the terminal backend.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "video/frame_plan.h"
#include "video/screen.h"
#include "video/term_caps.h"

namespace zorbix {

class Painter {
  public:
    Painter(FILE* out, TermCaps caps);

    // Shows `screen`'s cells and cursor: the changes from what the terminal shows, in one write
    // (with a text copied since the last frame for the terminal's clipboard).
    void Paint(const Screen& screen);
    // Hands `text` to the terminal's clipboard with the next frame, where the terminal takes it.
    void Copy(const std::string& text) { clipboard_ = text; }
    // Mouse reports on or off, where the terminal has them; sent now.
    void Mouse(bool on);
    // The cursor hidden, the pen plain and the normal character set, for a text that the
    // terminal library writes next; the cells are not known after.
    void Notice();
    // The terminal's contents and pen are unknown (start, resize, after another program):
    // the next frame clears and paints everything.
    void Invalidate();
    // The terminal's new size, which decides where erasing may colour cells off the surface.
    void Resize(int width, int height);
    // Gives the terminal back: the mouse off, the cursor shown in its own shape, the pen plain.
    void Leave();

  private:
    void Send(FramePlan plan);

    FILE* out_;
    TermCaps caps_;
    Shown shown_;
    std::optional<std::string> clipboard_;
};

} // namespace zorbix
