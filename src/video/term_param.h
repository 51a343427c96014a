// Expanding a terminal capability with parameters (terminfo's %-notation), without the curses
// library: the output stage plans frames from values alone.
#pragma once

#include <string>
#include <string_view>

namespace zorbix {

// `cap` with its parameters %p1 = a and %p2 = b; "" for an empty `cap`.
std::string ExpandParams(std::string_view cap, int a, int b = 0);

} // namespace zorbix
