// What the design surface shows and reads: the design lines in the design colours, and the
// key it read last. Below the surface's commands and its key loop.
#pragma once

#include "editor/program.h"
#include "video/mouse.h"

namespace zorbix {

constexpr int kDesignFg = 7, kDesignBg = 1; // white on blue

// Blank design lines 1-25 and an empty field map for them.
void ClearDesign(Document& d);
// Writes design line `row` to the screen in the design colours.
void RedrawLine(Program& p, int row);
// Writes design lines 1-25 to the screen.
void RedrawDesign(Program& p);
// Reads one key and keeps it as the editor's last key.
Key GetKey(Console& console, Surface& surface);
// As GetKey, or a mouse report (which is not kept as a key).
Input GetInput(Console& console, Surface& surface);

} // namespace zorbix
