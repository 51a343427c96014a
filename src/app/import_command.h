// `zorbix import`: a text or ANSI picture of the design back into a screen file.
#pragma once

#include <ostream>

namespace zorbix {

struct ImportOptions;

// Writes the screen file and tells on `err` what the check finds in it; exit status 0 when
// the file was written.
int ImportCommand(const ImportOptions& options, std::ostream& err);

} // namespace zorbix
