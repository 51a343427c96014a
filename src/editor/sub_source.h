// Gen Sub: the source of a BASIC SUB that redraws the design.
#pragma once

#include "editor/program.h"

namespace zorbix {

// Asks for the SUB's name and title and writes name + ".bas"; throws FileError when it
// cannot.
void GenSub(Program& p);
// Writes the SUB source of the design as name + ".bas", replacing any old file; throws
// FileError. Gen Sub and the command line both write through it.
void WriteSubSource(const Program& p, const std::string& name);

} // namespace zorbix
