#include "editor/commands.h"

// Not built yet: these commands do nothing and return to the editor.
namespace zorbix {

void GenSub(Program&) {}

} // namespace zorbix
