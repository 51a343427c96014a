#include "editor/commands.h"

// Not built yet: these commands do nothing and return to the editor.
namespace zorbix {

void InsertField(Program&) {}
void DisplayField(Program&) {}
void DeleteField(Program&) {}
void DefaultScreen(Program&) {}

} // namespace zorbix
