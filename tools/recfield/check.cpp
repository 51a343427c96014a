// Checking a database: the .FLD file, every index named in its directory, and indexes 1
// and 2 against the field records.
#include <map>

#include "index/index_file.h"
#include "index/index_reader.h"
#include "index/index_rules.h"
#include "platform/record_file.h"
#include "recfield/recfield_internal.h"

namespace zorbix {
namespace {

// Indexes 1 and 2 hold one entry per in-use field record, with the record's own key.
std::vector<std::string> CheckAgainstRecords(const IndexCheck& check, int n,
                                             const std::string& label, const RecordFile& fld)
{
    std::vector<std::string> faults;
    const int expected_length = n == 1 ? kProgramKeyLength : kNameKeyLength;
    if (check.key_length != expected_length) {
        faults.push_back(label + ": key length " + std::to_string(check.key_length) +
                         ", expected " + std::to_string(expected_length));
        return faults;
    }
    std::map<int, int> per_record;
    for (const IndexEntry& e : check.entries) {
        const std::string entry = label + ": the entry \"" + Escaped(Stripped(e.key)) +
                                  "\" names record " + std::to_string(e.record_number);
        if (e.record_number < 1 || e.record_number > fld.Records()) {
            faults.push_back(entry + ", which " + fld.Name() + " does not hold");
            continue;
        }
        ++per_record[e.record_number];
        const FieldRecord record(fld.Read(e.record_number));
        const std::string want = n == 1 ? ProgramKey(record) : NameKey(record);
        if (!record.InUse())
            faults.push_back(entry + ", which is not in use");
        else if (want != e.key)
            faults.push_back(entry + ", whose key is \"" + Escaped(Stripped(want)) + "\"");
    }
    for (int64_t r = 1; r <= fld.Records(); ++r) {
        const FieldRecord record(fld.Read(r));
        if (!record.InUse())
            continue;
        const auto it = per_record.find(static_cast<int>(r));
        const int hits = it == per_record.end() ? 0 : it->second;
        if (hits == 0)
            faults.push_back(label + ": field record " + std::to_string(r) + " (" +
                             Escaped(Stripped(record.Name())) + ") has no entry");
        else if (hits > 1)
            faults.push_back(label + ": field record " + std::to_string(r) + " has " +
                             std::to_string(hits) + " entries");
    }
    return faults;
}

} // namespace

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
    const std::string key_name = KeyFileOf(fld_name);
    const OrReason<std::string> directory = ReadDirectoryRecord(key_name);
    if (!directory) {
        faults.push_back(directory.reason);
        return faults;
    }
    for (int n = 1; n <= kMaxIndex; ++n) {
        if (n > 2 && EntryName(*directory, n).empty())
            continue;
        const IndexCheck check = CheckIndexTree(*directory, key_name, n);
        faults.insert(faults.end(), check.faults.begin(), check.faults.end());
        if (check.walked && (n == 1 || n == 2)) {
            const std::vector<std::string> disagreements =
                CheckAgainstRecords(check, n, key_name + " index " + std::to_string(n), fld);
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
