// Writing field records as one change, the field table read again from them, and the
// position pass run after placeholders have moved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/design.h"
#include "editor/history.h" // the position bytes
#include "formats/field_record.h"

namespace zorbix {

struct FieldTable;
struct Program;

// One change of the program database's field records (and of the screen file written with
// them): every record written while it is open goes in whole or not at all. The writes go under the
// database's rollback journal (BASE.jnl, the one recfield uses), so after a kill the next opening
// finds the old records; a scope left without Commit (a write error) puts them back at once. Scopes
// nest: an inner one joins the outer, and only the outermost commits. The journal is made at the
// first write, so a change that writes nothing costs nothing.
class RecordChange {
  public:
    explicit RecordChange(Program& p);
    ~RecordChange();
    RecordChange(const RecordChange&) = delete;
    RecordChange& operator=(const RecordChange&) = delete;

    // Ends the change (outermost scope only): the file synced, the journal removed. Throws
    // FileError; the records are then put back when the scope ends.
    void Commit();
    // Whether a record has been written in this change so far.
    bool Wrote() const;

  private:
    Program& p_;
    bool outermost_;
    bool committed_ = false;
};

// A field record is not as this program last read it: another program changed the
// database, and nothing of the change was written.
struct ChangedElsewhere : FileError {
    using FileError::FileError;
};

// Writes `bytes` as field record n inside the open change (or a change of its own). The
// record must be as this program last read or wrote it (ChangedElsewhere otherwise).
void WriteFieldBytes(Program& p, int n, std::string_view bytes);
// The field file has just been read for the field table: what a write finds must be this.
void NoteRecordsRead(const RecordFile& database, KnownRecords& known);

// Writes the file `name` of the working folder as `bytes` (with `keep_tail`, what the old
// file held beyond them stays), or removes it when there are none, inside the open change
// (or a change of its own): a rollback gives the old file back, or removes the new one.
// Throws FileError.
void WriteChangeFile(Program& p, const std::string& name, const std::optional<std::string>& bytes,
                     bool keep_tail);

// Writes field record n with `bytes` as its Row Pos and Col Pos, inside the open change (or
// a change of its own).
void WritePositionBytes(Program& p, int n, std::string_view bytes);

// A field's place: Row Pos and Col Pos of record `record`; 0, 0 takes it off the design.
struct FieldPosition {
    int16_t record = 0;
    int row = 0, col = 0;
    bool operator==(const FieldPosition&) const = default;
};

// Row Pos and Col Pos of every field in `changes` written as one change: all or none
// (FileError, with every record as it was). Records the file does not hold are refused.
void WriteFieldPositions(Program& p, const std::vector<FieldPosition>& changes);

// Reloads the field table and the field map from the program database.
void ReloadFieldTable(Program& p);
// Reloads the field table alone; the field map stays as it is.
void RefreshFieldTable(const RecordFile& database, FieldTable& fields);

// The places the field map gives the placeholders: for each row whose line holds a
// placeholder character, each field's first cell there (of two runs on a row, the later).
std::vector<FieldPosition> MapPositions(const Design& design);

// Field records get the positions their placeholders have in the field map; then the field
// table and the map are reloaded from them.
void RecordFieldPositions(Program& p);

} // namespace zorbix
