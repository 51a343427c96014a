#include "editor/commands.h"

// Not built yet: these commands do nothing and return to the editor.
namespace zorbix {

void LoadScreen(Program&) {}
void SaveScreen(Program&) {}
void WriteScreenLines(Program&, const std::string&) {}

} // namespace zorbix
