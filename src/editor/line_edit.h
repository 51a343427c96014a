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

} // namespace zorbix
