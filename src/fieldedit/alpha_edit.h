// The alphanumeric field editor: one line of text under an edit format.
#pragma once

#include <string>

#include "video/console.h"

namespace zorbix {

// Edits `value` (raw, without literals) at the cursor under `format`. Returns the
// characters at the input positions, trimmed; `value` is left holding the display string
// and `Exk` tells which exit key ended it (on Esc the starting value is returned).
// caseMode 1 upper-cases typed letters, 2 lower-cases them. With saveFlag 1 the cells under
// the field are restored afterwards.
std::string AlphaEdit(Console& console, int saveFlag, int fg, int bg, std::string& value,
                      const std::string& format, int caseMode, int& Exk, int upExit, int pgUpExit,
                      int downExit, int pgDnExit, int enterExit, int tabExit, int escExit,
                      int f10Exit);

} // namespace zorbix
