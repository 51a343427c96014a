// The design surface's key loop and what it shows: the design lines and the status line.
#pragma once

#include <string>

#include "editor/program.h"

namespace zorbix {

constexpr int kDesignFg = 7, kDesignBg = 1; // white on blue

// Shows a blank design and runs its key loop until "Change Progran".
void EditScreen(Program& p);
// Blank design lines 1-25 and an empty field map for them.
void ClearDesign(Program& p);
// Reads one key and keeps it as the editor's last key.
Key GetKey(Program& p);
// As GetKey, or a mouse report (which is not kept as a key).
Input GetInput(Program& p);
std::string NumText(int n);
// Writes design line `row` to the screen in the design colours.
void RedrawLine(Program& p, int row);
// Writes design lines 1-25 to the screen.
void RedrawDesign(Program& p);

} // namespace zorbix
