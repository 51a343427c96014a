// The framed prompt dialog that asks for one value.
#pragma once

#include <array>
#include <string>

#include "video/console.h"

namespace zorbix {

// Shows dg lines 1 ... linesAbove above an edit field and the next linesBelow below it (the
// lines are trimmed in place), in a box at the top (placement 0), centre (1) or bottom (2),
// and lets the user edit `ans` under `format`: NumericEdit when it holds ".", else AlphaEdit
// with letters upper-cased. An empty format becomes fieldLength times "#" and is written
// back. `ans` receives the entry (the starting value, trimmed, on Esc with Exk 7). A box
// that cannot be placed on the screen is refused: nothing drawn, ans and Exk unchanged.
void DialogBox(Console& console, std::array<std::string, 21>& dg, int linesAbove, int linesBelow,
               int fieldLength, int ff, int Fb, int Nf, int Nb, int placement, std::string& ans,
               std::string& format, int& Exk);

} // namespace zorbix
