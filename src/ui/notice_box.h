// The read-only notice: a message the user only has to read.
#pragma once

#include <string>

#include "video/console.h"

namespace zorbix {

// `text` (wrapped at blanks to fit), an empty line and "Press any key to continue", until a
// key.
void NoticeBox(Console& console, const std::string& text);

} // namespace zorbix
