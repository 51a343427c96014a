// `zorbix check`: a screen file against the field records of its database, without a
// terminal and without writing anything.
#pragma once

#include <ostream>
#include <string>

#include "formats/screen_check.h"
#include "formats/screen_file.h"

namespace zorbix {

struct CheckOptions;

// The problems of the design `screen` of the screen file `path` and its database:
// `database` when given (a path), else the one its record 26 names in its folder. A
// database that is not there or is damaged is one problem, at row 26 (record 26), and the
// fields are then not looked at.
DesignCheck CheckScreenFile(const std::string& path, const ScreenFileText& screen,
                            const std::string& database);
// "PATH:ROW:COL: text", one line a problem.
void WriteProblems(std::ostream& out, const std::string& path, const DesignCheck& check);

// The one JSON document of a check that could not be done, `error` saying why.
void WriteCheckFailure(const CheckOptions& options, const std::string& error, std::ostream& out);

// Exit status 0 without problems, 1 with problems.
int CheckCommand(const CheckOptions& options, std::ostream& out, std::ostream& err);

} // namespace zorbix
