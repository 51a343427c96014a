// The choice of an existing RecField database of the current directory.
#pragma once

#include <string>

#include "video/console.h"

namespace zorbix {

// Draws the start-up frame with "Select RecField Database", lets the user choose a *.FLD
// file and returns its program database name, or "" when nothing was chosen.
std::string SelectRecField(Console& console);
// The program database name for the chooser's answer: "DEMO" gives "DEMO.FLD", a blank base
// gives "".
std::string RecFieldName(const std::string& answer);

} // namespace zorbix
