// The Edit menu's commands on the design lines and the field map.
#pragma once

#include "editor/program.h"

namespace zorbix {

// The Edit menu's commands, at the cursor's row or column.
void CopyAboveLine(Program& p);
void CenterLine(Program& p);
void InsertBlankLine(Program& p);
void DeleteLine(Program& p);
void InsertColumn(Program& p);
void DeleteColumn(Program& p);
void FindAndReplace(Program& p);
void EraseDesign(Program& p); // "Clear": the field records keep their positions

// `ch` goes in at (row, col), the rest of the row moving right; Del's pull: the character at
// (row, col) goes, the rest moving left. Placeholders move whole with their fields' records,
// as by Insert and Delete Column; one pushed off the row comes off the design, as by F4.
void InsertInRow(Program& p, int row, int col, uint8_t ch);
void DeleteInRow(Program& p, int row, int col);

} // namespace zorbix
