// The SUB source of a design: a BASIC SUB that redraws it with one pnc call per non-blank
// design line, in the fg and bg colours of the program that calls it.
#pragma once

#include <string>

#include "formats/layout.h"

namespace zorbix {

// The whole source file, CR LF after each line, for the SUB `name`.
std::string SubText(const DesignLines& lines, const std::string& name);

} // namespace zorbix
