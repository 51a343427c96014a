// What opening a program database looks at before anything is used: an unfinished change
// is rolled back, the .FLD file must hold whole records, and key indexes 1 and 2 must be
// sound and name only records the file holds. And the one end of a damaged index.
#pragma once

#include <optional>
#include <string>

#include "formats/fatal.h"
#include "formats/or_reason.h"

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
// Whether `name` ends in .FLD, in any case.
bool EndsInFld(const std::string& name);
// Why the field file `fld_name` alone cannot be used (not a regular .FLD file of whole
// records); "".
std::string FieldFileFault(const std::string& fld_name);
// "Error: KUL Index Corrupt", and on the next line the command that rebuilds the index of
// the database `database_name`.
Fatal IndexCorruptFatal(const std::string& database_name);

} // namespace zorbix
