// The dialog that asks for the name of a file to write: Save and Gen Sub.
#pragma once

#include <string>

#include "editor/program.h"

namespace zorbix {

// Shows `question` above an 8-character field that starts as `start`. Returns the name typed,
// without blanks; "" when the user emptied it, or when it cannot name a file of the current
// folder (the user is told why, as a write of name + `extension` that cannot be).
std::string AskFileName(Program& p, const std::string& question, const std::string& start,
                        const std::string& extension);

} // namespace zorbix
