// The read-only notice: a message the user only has to read.
#pragma once

#include <array>
#include <string>

#include "video/console.h"

namespace zorbix {

// `text` (wrapped at blanks to fit), an empty line and "Press any key to continue", until a
// key. Uses dg lines 1 onwards.
void NoticeBox(Console& console, std::array<std::string, 21>& dg, const std::string& text);

} // namespace zorbix
