// The Edit menu's commands on the design lines and the field map.
#pragma once

#include "editor/program.h"

namespace zorbix {

// The Edit menu's items, in its order.
enum class EditCommandId {
    CopyAboveLine = 1,
    CenterLine,
    InsertBlankLine,
    DeleteLine,
    InsertColumn,
    DeleteColumn,
    FindAndReplace,
    Clear,
};

// Runs the command at the cursor's row or column.
void EditCommand(Program& p, EditCommandId command);

} // namespace zorbix
