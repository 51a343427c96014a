// The program's run from the first screen to its end.
#pragma once

#include "editor/program.h"
#include "formats/fatal.h"

namespace zorbix {

// Runs the program; returns the exit status.
int RunProgram(Program& p);

} // namespace zorbix
