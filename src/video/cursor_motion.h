// The cursor's moves on the terminal, each the shortest its capabilities give.
#pragma once

#include <string>

#include "video/term_caps.h"

namespace zorbix {

// The cheapest motion from (at_row, at_col), -1 where not known, to (row, col); "" when the
// cursor is there already.
std::string MoveFrom(const TermCaps& caps, int at_row, int at_col, int row, int col);

} // namespace zorbix
