// Try mode (F10): the design filled in as its end user will, each placeholder an edit field
// under its record's format. Nothing is written and nothing stays of what was typed.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/program.h"

namespace zorbix {

// One placeholder of the design: a run of map cells of one record on one row.
struct TryField {
    int row = 0, col = 0, width = 0;
    int16_t record_number = 0;
    FieldRecord record;
    bool matches = false; // the placeholder is its record's, by the rule check reports by
};

// The placeholders in the order of their places, row by row, left to right.
std::vector<TryField> TryFields(const Program& p);
// F10 on the design surface: until Esc. The design, the map, the cursor and the screen are
// as before when it ends.
void TryForm(Program& p);

} // namespace zorbix
