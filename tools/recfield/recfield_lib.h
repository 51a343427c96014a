// RecField databases from plain text: the definition format, making a database with its two
// key indexes, adding and deleting fields through the index commands, checking that the
// .FLD file and its indexes agree, and rebuilding the indexes. Shared by the recfield tool
// and by tests. Every change goes through a journal beside the database (BASE.jnl), so a
// change that is killed or fails part-way is rolled back, at once or at the next command.
//
// Definition format: one field per line, fields separated by "|":
//   name | type | case | key | decimals | length | format | comment [| row | col]
// Blanks around a value are dropped; a value in double quotes is taken as it stands (so a
// format may hold "|" or blanks; "" inside quotes is one quote). Empty lines and lines whose
// first non-blank character is "#" are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fielddb/database_check.h" // the keys of indexes 1 and 2
#include "formats/field_record.h"
#include "index/index_check.h"

namespace zorbix {

// Bad definition text or a database that cannot be changed as asked; what() names the file.
struct RecfieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct FieldDefinition {
    std::string name;             // up to 16 characters, not empty
    std::string type = "A";       // one character, not interpreted
    std::string field_case = "A"; // U, L or A
    std::string key = "N";        // Y or N
    int decimals = 0, length = 0; // 0-99
    std::string format;           // up to 50 characters
    std::string comment;          // up to 30 characters
    int row = 0, col = 0;         // 0 0: not placed on the design
};

// An index's next record stays at most 32767, so it holds one key fewer.
constexpr size_t kMaxFields = 32766;

std::vector<FieldDefinition> ParseDefinition(const std::string& text,
                                             const std::string& source_name);
std::vector<FieldDefinition> ReadDefinitionFile(const std::string& path);
// Throws RecfieldError when a value does not fit its field.
void ValidateField(const FieldDefinition& field);

// The field record of `field` for program `program_name`, numbered `record_number`.
FieldRecord MakeFieldRecord(const FieldDefinition& field, const std::string& program_name,
                            int16_t record_number);

// Makes base.FLD (records 1, 2, ... in the given order), base.key, base.F1 and base.F2,
// replacing what was there. `base_name` may hold a directory ("demo/SAMPLE") and an
// extension, which is dropped; the name itself must be a DOS name. The keys go in median
// first, so the trees are balanced. Throws RecfieldError or FileError.
void CreateDatabase(const std::string& base_name, const std::vector<FieldDefinition>& fields);

// Appends a field record and its entries in both indexes; returns its record number. A
// damaged database (any fault of CheckDatabase) is refused.
int16_t AddField(const std::string& fld_name, const FieldDefinition& field);
// Removes the entries of the field from both indexes and marks its record not in use;
// returns its record number. A damaged database is refused.
int16_t DeleteField(const std::string& fld_name, const std::string& field_name);

// What a change of a field sets: each value given replaces the record's; the others stay
// as the record holds them.
struct FieldChange {
    std::optional<std::string> name, type, field_case, key, format, comment;
    std::optional<int> decimals, length;
    // A placed field may get a format whose placeholder differs from the one on the design
    // (zorbix check then reports the placeholder); without it such a change is refused.
    bool force = false;
};
// The outcome of ChangeField: the record number, and whether a placed field's placeholder
// no longer matches its format.
struct ChangedField {
    int16_t number = 0;
    bool placeholder_differs = false;
    int row = 0, col = 0;
};
// Changes the field record of `field_name` where it stands: it keeps its record number and
// its place in the file, and a new name moves its entries in both indexes. A damaged
// database, a name another field has, and (without `force`) a new placeholder width for a
// placed field are refused.
ChangedField ChangeField(const std::string& fld_name, const std::string& field_name,
                         const FieldChange& change);

// Rebuilds both indexes from the in-use field records, balanced as CreateDatabase makes
// them, after copying the old index files to NAME.key.bak, NAME.F1.bak and NAME.F2.bak.
// Returns the number of fields indexed.
int RepairDatabase(const std::string& fld_name);

// The entries of index n in key order.
std::vector<IndexEntry> ListIndex(const std::string& fld_name, int n);

// Every fault of the .FLD file (a partial record at its end), of the indexes named in the
// directory and of their agreement with the field records, one line each; empty when all
// is well. Reads only, after rolling back an unfinished change; ends on damaged files.
// Throws FileError when the .FLD file itself cannot be opened.
std::vector<std::string> CheckDatabase(const std::string& fld_name);

// The faults of index n alone (its files and its tree), for indexes of any key.
std::vector<std::string> CheckIndex(const std::string& name, int n);

// The .key name of a database file ("demo/SAMPLE.FLD" gives "demo/SAMPLE.key").
std::string KeyFileOf(const std::string& name);
// Refuses a database name that is not a DOS name (the folder part aside).
void RequireDosName(const std::string& name);

} // namespace zorbix
