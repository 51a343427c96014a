// Starting a sibling program in this one's place.
#pragma once

#include <string>

namespace zorbix {

// execvp(program) from PATH. Returns only when that fails, with the system's reason.
std::string HandOver(const std::string& program);

} // namespace zorbix
