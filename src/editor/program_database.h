// The program database's files as the editor uses them: opening them, single field records
// and the reload of the field table and the field map.
#pragma once

#include <string>

#include "editor/program.h"

namespace zorbix {

// Opens key indexes 1 and 2 and the field file of p.database_name for reading and writing.
// Returns why it failed, with every file closed, or "". Nothing is created.
std::string OpenProgramDatabase(Program& p);
// Reads field record n into the field record buffer (zero bytes when none).
void ReadFieldRecord(Program& p, int n);
// Writes the field record buffer back as record n of the program database.
void WriteFieldRecord(Program& p, int n);
// Reloads the field table and the field map from the program database.
void ReloadFieldTable(Program& p);
// Reloads the field table alone; the field map stays as it is.
void RefreshFieldTable(Program& p);

} // namespace zorbix
