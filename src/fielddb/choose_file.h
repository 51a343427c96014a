// The file chooser: the sorted pick list of the files matching a DOS specification and the
// sort it uses.
#pragma once

#include <span>
#include <string>

#include "video/console.h"

namespace zorbix {

// Lets the user pick one file matching `pattern`; an empty `pattern` is first asked for.
// Returns the chosen name (a name without an extension gets a trailing "."), or "" after an
// invalid pattern, when nothing matches, or when the list is left with Esc.
std::string ChooseFile(Console& console, const std::string& pattern);
// Sorts entries 1 ... n in ascending order of their character codes.
void SortList(std::span<std::string> list, int n);

} // namespace zorbix
