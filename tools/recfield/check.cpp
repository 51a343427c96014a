// Checking a database: the .FLD file, every index named in its directory, and indexes 1
// and 2 against the field records.
#include "fielddb/database_check.h"
#include "fielddb/field_table.h"
#include "index/index_file.h"
#include "index/index_reader.h"
#include "index/index_rules.h"
#include "platform/record_file.h"
#include "recfield/recfield_internal.h"

namespace zorbix {

// Reads the files of a database and reports on its indexes. ListIndex and CheckDatabase call
// RecoverDatabase before they open anything, so they see the files after an unfinished change was
// rolled back, while CheckIndex reads them as they stand. CheckDatabase goes from the .FLD file to
// the index directory in the .key file and then to each tree, gathering faults as text; ListIndex
// throws instead.
std::vector<IndexEntry> ListIndex(const std::string& fld_name, int n)
{
    RecoverDatabase(fld_name);
    IndexManager indexes(IndexManager::Access::Read);
    indexes.IndexOpen(n, fld_name);
    IndexReader reader(indexes, n);
    std::vector<IndexEntry> entries;
    // A damaged tree that the walk does not catch is caught by the count bound.
    for (std::optional<IndexCursor> at = reader.First();
         at && entries.size() <= static_cast<size_t>(indexes.KeyCount(n)); at = reader.Next(*at))
        entries.push_back({at->node, at->record, at->key});
    // The loop may take one entry more than the key count, and that extra one is the proof: with a
    // count of 3 it stops at 4 entries, and 4 > 3 throws.
    if (entries.size() > static_cast<size_t>(indexes.KeyCount(n)))
        throw RecfieldError("Index " + std::to_string(n) + " of " + fld_name +
                            " walks more entries than its key count");
    return entries;
}

std::vector<std::string> CheckDatabase(const std::string& fld_name)
{
    RecoverDatabase(fld_name);
    std::vector<std::string> faults;
    const RecordFile fld =
        RecordFile::Open(fld_name, kFieldRecordLength, RecordFile::Mode::ReadOnly);
    if (const int64_t tail = fld.Size() % kFieldRecordLength; tail != 0)
        faults.push_back(fld.Name() + ": its last " + std::to_string(tail) +
                         " bytes are not a whole record of " + std::to_string(kFieldRecordLength) +
                         " bytes");
    if (fld.Records() > kMaxFieldRecords) // its records are not read
        return {FieldFileSizeFault(fld)};
    const std::string key_name = KeyFileOf(fld_name);
    const OrReason<std::string> directory = ReadDirectoryRecord(key_name);
    // Without the directory no index can be found, so the check ends here with what it has
    // gathered so far.
    if (!directory) {
        faults.push_back(directory.reason);
        return faults;
    }
    for (int n = 1; n <= kMaxIndex; ++n) {
        // Indexes 1 and 2 are checked even when the directory has no name for them; higher numbers
        // are optional.
        if (n > 2 && EntryName(*directory, n).empty())
            continue;
        const IndexCheck check = CheckIndexTree(*directory, key_name, n);
        faults.insert(faults.end(), check.faults.begin(), check.faults.end());
        // Entries are compared with the records only after a complete walk, and only for the two
        // indexes whose keys come from the field record.
        if (check.walked && (n == 1 || n == 2)) {
            const std::vector<std::string> disagreements =
                IndexAgainstRecords(check, n, key_name + " index " + std::to_string(n), fld);
            faults.insert(faults.end(), disagreements.begin(), disagreements.end());
        }
    }
    return faults;
}

std::vector<std::string> CheckIndex(const std::string& name, int n)
{
    const OrReason<std::string> directory = ReadDirectoryRecord(KeyFileOf(name));
    if (!directory)
        return {directory.reason};
    return CheckIndexTree(*directory, KeyFileOf(name), n).faults;
}

} // namespace zorbix
