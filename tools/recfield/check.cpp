// Checking a database: the .FLD file, every index named in its directory, and indexes 1
// and 2 against the field records.
#include "fielddb/database_check.h"
#include "fielddb/field_table.h"
#include "index/index_file.h"
#include "index/index_rules.h"
#include "platform/record_file.h"
#include "recfield/recfield_internal.h"

namespace zorbix {

std::vector<IndexEntry> ListIndex(const std::string& fld_name, int n)
{
    RecoverDatabase(fld_name);
    IndexManager indexes(IndexManager::Access::Read);
    indexes.IndexOpen(n, fld_name);
    if (indexes.ErrorFlag() != 0)
        throw RecfieldError(indexes.ErrorText());
    std::vector<IndexEntry> entries;
    IndexEntry entry;
    Command(indexes, IndexOp::First, n, entry.key, entry.record_number, entry.node);
    // The walk ends when "N" hands the position back unchanged; a damaged tree is caught
    // by the count bound too.
    while (entry.node != 0 && entries.size() <= static_cast<size_t>(indexes.KeyCount(n))) {
        entries.push_back(entry);
        const int16_t before = entry.node;
        Command(indexes, IndexOp::Next, n, entry.key, entry.record_number, entry.node);
        if (entry.node == before)
            break;
    }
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
    std::string directory;
    if (!ReadDirectoryRecord(key_name, directory, faults))
        return faults;
    for (int n = 1; n <= kMaxIndex; ++n) {
        if (n > 2 && EntryName(directory, n).empty())
            continue;
        const IndexCheck check = CheckIndexTree(directory, key_name, n);
        faults.insert(faults.end(), check.faults.begin(), check.faults.end());
        if (check.walked && (n == 1 || n == 2))
            IndexAgainstRecords(check, n, key_name + " index " + std::to_string(n), fld, faults);
    }
    return faults;
}

std::vector<std::string> CheckIndex(const std::string& name, int n)
{
    std::vector<std::string> faults;
    std::string directory;
    if (ReadDirectoryRecord(KeyFileOf(name), directory, faults))
        faults = CheckIndexTree(directory, KeyFileOf(name), n).faults;
    return faults;
}

} // namespace zorbix
