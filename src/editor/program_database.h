// The program database's files as the editor uses them: opening them and reading single
// field records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/field_positions.h" // the field table's reload, for its callers
#include "editor/program.h"

namespace zorbix {

// Opens key indexes 1 and 2 and the field file of p.database_name for reading and writing.
// Throws FileError saying why it failed, with every file closed. Nothing is created.
void OpenProgramDatabase(Program& p);
// The same for the database `name` into `files`: the opening checks (an unfinished change
// rolled back first), both key indexes, the field file. Throws FileError, `files` closed.
void OpenDatabaseFiles(const std::string& name, OpenFiles& files);
// Field record n of the program database (zero bytes when none is open).
FieldRecord ReadFieldRecord(const RecordFile& database, int n);
// Writes `record` as record n of the program database inside the change under way (or one
// of its own, see RecordChange); nothing when none is open.
void WriteFieldRecord(Program& p, int n, const FieldRecord& record);
// Opens key indexes 1 and 2 again when another program (recfield add or delete) has changed
// them since they were read; throws FileError when they can no longer be opened.
void RereadChangedIndexes(Session& s);
// A field record and its number.
struct UsedField {
    int16_t number;
    FieldRecord record;
};
// The fields in use ('U'), in record order, of the records a field number can name.
std::vector<UsedField> FieldsInUse(const RecordFile& database);

} // namespace zorbix
