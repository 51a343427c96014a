// Screen files: loading one into the design and saving the design as one.
#pragma once

#include <string>

#include "editor/program.h"

namespace zorbix {

// Load: the user picks a screen file; its lines become the design.
void LoadScreen(Program& p);
// Save: the design lines and the database name, under a name the user gives; throws
// FileError when the file cannot be written.
void SaveScreen(Program& p);
// Writes design lines 1-25 as records 1-25 of name + ".SCR", keeping what lies beyond;
// throws FileError.
void WriteScreenLines(const Document& d, const std::string& name);

} // namespace zorbix
