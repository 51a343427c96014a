// What opening a program database looks at before anything is used: an unfinished change
// is rolled back, the .FLD file must hold whole records, and key indexes 1 and 2 must be
// sound and name only records the file holds. And the one end of a damaged index.
#pragma once

#include <optional>
#include <string>

#include <vector>

#include "formats/fatal.h"
#include "formats/field_record.h"
#include "formats/or_reason.h"
#include "index/index_check.h"
#include "platform/record_file.h"

namespace zorbix {

// Why the database `fld_name` cannot be opened, naming the file and the fault; "" when it
// can. Writes nothing, unless a journal of an unfinished change is there to roll back.
std::string OpeningFault(const std::string& fld_name);
// The index part of the opening checks, for a database of any folder: key indexes 1 and 2
// sound and naming only records the field file holds; "".
std::string KeyIndexFault(const std::string& fld_name);
// The opening checks without writing anything: an unfinished change is told, not rolled
// back. For the commands that only look.
std::string ReadOnlyOpeningFault(const std::string& fld_path);
// The path of the field file `name` that record 26 of a screen file of `folder` names: a
// bare .FLD name of a regular file there (case ignored); otherwise the reason there is none.
OrReason<std::string> FieldFileBeside(const std::string& folder, const std::string& name);
// Indexes 1 and 2 of a database: by Program name (8) and Field Name (16), and by Field Name.
constexpr int kProgramKeyLength = 24, kNameKeyLength = 16;
std::string ProgramKey(const FieldRecord& record); // index 1 key
std::string NameKey(const FieldRecord& record);    // index 2 key
// What recfield check finds of index n (1 or 2, walked as `check`) against the field
// records of `fld`: one entry per in-use record, with that record's key; one line each.
std::vector<std::string> IndexAgainstRecords(const IndexCheck& check, int n,
                                             const std::string& label, const RecordFile& fld);
// The opening checks without writing (ReadOnlyOpeningFault) and, when they pass, what
// IndexAgainstRecords finds of both key indexes: every fault, one line each.
std::vector<std::string> ReadOnlyDatabaseFaults(const std::string& fld_path);
// Why the open field file `fld` cannot be used, from its size alone: cut short in a record,
// or more records than its key indexes can hold; "". The opening checks' words, told before
// any record is read.
std::string FieldFileSizeFault(const RecordFile& fld);
// Whether `name` ends in .FLD, in any case.
bool EndsInFld(const std::string& name);
// Why the field file `fld_name` alone cannot be used (not a regular .FLD file of whole
// records); "".
std::string FieldFileFault(const std::string& fld_name);
// "Error: KUL Index Corrupt", and on the next line the command that rebuilds the index of
// the database `database_name`.
Fatal IndexCorruptFatal(const std::string& database_name);

} // namespace zorbix
