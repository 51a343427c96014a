// The choice of an existing RecField database of the current directory.
#pragma once

#include <array>
#include <string>

#include "video/console.h"

namespace zorbix {

// Draws the start-up frame with "Select RecField Database", lets the user choose a *.FLD
// file and sets `database_name` from it, or to "" when nothing was chosen.
void SelectRecField(Console& console, std::array<std::string, 21>& dg, std::string& database_name);
// The program database name for the chooser's answer: "DEMO" gives "DEMO.FLD", a blank base
// gives "".
std::string RecFieldName(const std::string& answer);

} // namespace zorbix
