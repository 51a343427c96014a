// The position pass run after placeholders have moved.
#pragma once

#include "editor/program.h"

namespace zorbix {

// Field records get the positions their placeholders have in the field map; then the field
// table and the map are reloaded from them.
void RecordFieldPositions(Program& p);

} // namespace zorbix
