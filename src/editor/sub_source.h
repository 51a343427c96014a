// Gen Sub: the source of a BASIC SUB that redraws the design.
#pragma once

#include "editor/program.h"

namespace zorbix {

// Asks for the SUB's name and title and writes name + ".bas"; throws FileError when it
// cannot.
void GenSub(Program& p);

} // namespace zorbix
