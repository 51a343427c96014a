/*
 * Opens a database's two key indexes and its field file as one set, and reads and writes field
 * records by number. The opening checks run before any file is opened, and a FileError on the way
 * closes the whole set. Writes go through WriteFieldBytes, while reads take the record file
 * directly.
 */
#include "editor/program_database.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "editor/field_positions.h"
#include "fielddb/database_check.h"

namespace zorbix {

namespace {

// Opens key indexes 1 and 2 of `name`; throws IndexFault saying why one cannot be opened.
void OpenKeyIndexes(IndexManager& indexes, const std::string& name)
{
    for (int n = 1; n <= 2; ++n)
        indexes.IndexOpen(n, name);
}

} // namespace

void OpenDatabaseFiles(const std::string& name, OpenFiles& files)
{
    if (std::string fault = OpeningFault(name); !fault.empty())
        throw FileError(fault);
    try {
        OpenKeyIndexes(files.indexes, name);
        files.database = RecordFile::Open(name, kFieldRecordLength, RecordFile::Mode::ReadWrite);
    } catch (const FileError&) {
        // Index 1 may already be open when index 2 or the field file fails.
        files.CloseAll();
        throw;
    }
}

void OpenProgramDatabase(Program& p)
{
    OpenDatabaseFiles(p.database_name, p.files);
    // Digests left from the previous database would make this one's records look changed by
    // another program.
    p.changes.writes.known = {}; // nothing read of it yet
}

FieldRecord ReadFieldRecord(const RecordFile& database, int n)
{
    return FieldRecord(database.IsOpen() ? database.Read(n) : std::string());
}

void WriteFieldRecord(Program& p, int n, const FieldRecord& record)
{
    WriteFieldBytes(p, n, record.Bytes());
}

void RereadChangedIndexes(Session& s)
{
    IndexManager& indexes = s.files.indexes;
    // OpenKeyIndexes opens index 2 last, so finding it open means index 1 opened too.
    if (indexes.IsOpen(2) && indexes.DirectoryChanged())
        OpenKeyIndexes(indexes, s.database_name);
}

std::vector<UsedField> FieldsInUse(const RecordFile& database)
{
    std::vector<UsedField> used;
    if (!database.IsOpen())
        return used;
    ForEachFieldRecord(database, [&](int16_t n, std::string_view bytes) {
        if (bytes[0] == 'U')
            used.push_back({n, FieldRecord(std::string(bytes))});
    });
    return used;
}

} // namespace zorbix
