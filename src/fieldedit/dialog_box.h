// The framed prompt dialog that asks for one value.
#pragma once

#include <span>
#include <string>

#include "fieldedit/edit_format.h"
#include "ui/box.h"
#include "ui/msg_box.h"
#include "video/console.h"

namespace zorbix {

// What a dialog shows and where.
struct DialogLayout {
    int lines_above = 0; // of the lines, how many stand above the edit field; the rest below
    int field_length = 0;
    Colors frame{};                          // the frames of the box and of the field
    Colors text{};                           // the lines, the box's inside and the field
    Placement placement = Placement::Centre; // at the bottom without a shadow
};

// The dialog's answer and the key that ended it.
struct DialogAnswer {
    std::string text;
    FieldExit exit = FieldExit::None;
};

// Shows `lines` (trimmed) around an edit field and lets the user edit `ans` under `format`:
// NumericEdit when it holds ".", else AlphaEdit with letters upper-cased; an empty format is
// field_length times "#". The answer is the entry (the starting value, trimmed, on Esc). A
// box that cannot be placed on the screen is refused: nothing drawn, `ans` comes back with
// FieldExit::None.
DialogAnswer DialogBox(Console& console, const DialogLayout& layout,
                       std::span<const std::string> lines, const std::string& ans,
                       const std::string& format);

} // namespace zorbix
