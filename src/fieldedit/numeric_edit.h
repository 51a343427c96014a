// The numeric field editor: calculator-style entry of a number with a fixed point.
#pragma once

#include <string>

#include "video/console.h"

namespace zorbix {

// Edits the number in `value` at the cursor under `format` (digits or "#" and one ".").
// Returns the number as text ("5.37", ".00", "-.05"), also left in `value`; `Exk` tells
// which exit key ended it. Esc first puts back the aligned starting value. With saveFlag 1
// the cells under the field are restored afterwards.
std::string NumericEdit(Console& console, int saveFlag, int fg, int bg, std::string& value,
                        const std::string& format, int& Exk, int upExit, int pgUpExit, int downExit,
                        int pgDnExit, int enterExit, int tabExit, int escExit);

} // namespace zorbix
