// F2, F3, F4 and Default Screen: fields of the program database placed on the design.
#pragma once

#include "editor/program.h"

namespace zorbix {

// F2: the user picks a field from the list; Insert puts its placeholder at the cursor.
void InsertField(Program& p);
// F3: the form of the field under the cursor until a key.
void DisplayField(Program& p);
// F4: the field under the cursor comes off the design, from the cursor's column.
void DeleteField(Program& p);
// Every field with its name as a label, one per row, saved to the database's screen file.
void DefaultScreen(Program& p);

} // namespace zorbix
