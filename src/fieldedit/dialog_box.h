// The framed prompt dialog that asks for one value.
#pragma once

#include <array>
#include <string>

#include "ui/box.h"
#include "video/console.h"

namespace zorbix {

// What a dialog shows and where.
struct DialogLayout {
    int lines_above = 0, lines_below = 0; // dg lines above and below the edit field
    int field_length = 0;
    Colors frame{};    // the frames of the box and of the field
    Colors text{};     // the lines, the box's inside and the field
    int placement = 1; // 0 top, 1 centre, 2 bottom (no shadow there)
};

// Shows dg lines 1 ... lines_above above an edit field and the next lines_below below it
// (the lines are trimmed in place) and lets the user edit `ans` under `format`: NumericEdit
// when it holds ".", else AlphaEdit with letters upper-cased. An empty format becomes
// field_length times "#" and is written back. `ans` receives the entry (the starting value,
// trimmed, on Esc with Exk 7). A box that cannot be placed on the screen is refused: nothing
// drawn, ans and Exk unchanged.
void DialogBox(Console& console, std::array<std::string, 21>& dg, const DialogLayout& layout,
               std::string& ans, std::string& format, int& Exk);

} // namespace zorbix
