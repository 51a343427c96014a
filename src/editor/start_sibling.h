// The hand-over to a sibling program of the family.
#pragma once

#include <string>

#include "editor/program.h"

namespace zorbix {

enum class AfterFailedHandOver { KeepFilesClosed, ReopenDatabase };

// `program` takes this one's place, once every file is closed and the terminal is handed
// over. Returns only when it could not be started: then the terminal is back, the user has
// read why, and with ReopenDatabase the program database is open again.
void StartSibling(Program& p, const std::string& program, AfterFailedHandOver after);

} // namespace zorbix
