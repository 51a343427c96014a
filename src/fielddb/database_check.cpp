/*
 * Decides whether a field database may be opened and gives the answer as text: an empty string is
 * a pass, anything else the message to show. Two routes share the size and index checks: the
 * writing one first rolls back an unfinished change, the read-only one stops when it finds the
 * journal of one. Both look at the field file before the indexes, since index entries are judged
 * against its record count. The full check then compares indexes and records in both directions.
 */
#include "fielddb/database_check.h"

#include <sys/stat.h>

#include <algorithm>

#include "fielddb/field_table.h"
#include "formats/field_record.h"
#include "index/index_check.h"
#include "index/index_file.h"
#include "index/index_rules.h"
#include "platform/files.h"
#include "platform/path_files.h"
#include "platform/record_file.h"

namespace zorbix {
namespace {

} // namespace

std::string FieldFileSizeFault(const RecordFile& fld)
{
    if (fld.Size() % kFieldRecordLength != 0)
        return fld.Name() + " is damaged: its size, " + std::to_string(fld.Size()) +
               " bytes, is not a whole number of " + std::to_string(kFieldRecordLength) +
               "-byte records";
    if (fld.Records() > kMaxFieldRecords)
        return fld.Name() + " is damaged: it holds " + std::to_string(fld.Records()) +
               " records, more than the " + std::to_string(kMaxFieldRecords) +
               " its key indexes can hold";
    return "";
}

bool EndsInFld(const std::string& name)
{
    // The length test comes first because size() is unsigned: for "AB", size() - 4 would wrap to a
    // huge offset and substr would throw.
    return name.size() >= 4 && SameIgnoringCase(name.substr(name.size() - 4), ".FLD");
}

std::string FieldFileFault(const std::string& fld_name)
{
    if (!IsBareName(fld_name) || !EndsInFld(fld_name) ||
        fld_name.find_first_of("?*\\") != std::string::npos)
        return "Cannot open " + fld_name + ": not a .FLD file of the current folder";
    // The field file is written (placing a field), so it is never reached through a link.
    struct stat st {};
    // lstat looks at the name itself, where stat would follow the link and describe its target.
    // When it fails, as for a missing file, the decision is left to the open below.
    if (lstat(ResolveName(fld_name).c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return "Cannot open " + fld_name + ": it is a symbolic link";
    try {
        const RecordFile fld =
            RecordFile::Open(fld_name, kFieldRecordLength, RecordFile::Mode::ReadOnly);
        if (std::string fault = FieldFileSizeFault(fld); !fault.empty())
            return fault;
    } catch (const FileError& e) {
        return e.what();
    }
    return "";
}

std::string OpeningFault(const std::string& fld_name)
{
    // Recovery comes before both checks: they would otherwise judge files caught halfway through a
    // change and could report damage that the rollback removes.
    try {
        RecoverDatabase(fld_name);
    } catch (const FileError& e) {
        return e.what();
    }
    if (std::string fault = FieldFileFault(fld_name); !fault.empty())
        return fault;
    return KeyIndexFault(fld_name);
}

std::string KeyIndexFault(const std::string& fld_name)
{
    const RecordFile fld =
        RecordFile::Open(fld_name, kFieldRecordLength, RecordFile::Mode::ReadOnly);
    const std::string key_name = DirectoryPart(fld_name) + BaseOf(fld_name) + ".key";
    const OrReason<std::string> directory = ReadDirectoryRecord(key_name);
    if (!directory)
        return directory.reason;
    const std::string hint = " (" + RepairHint(fld_name) + ")";
    for (int n = 1; n <= 2; ++n) {
        const IndexCheck check = CheckIndexTree(*directory, key_name, n, IndexEntries::Counted);
        if (!check.faults.empty())
            return check.faults.front() + hint;
        // Tested after the tree itself, because a highest number taken from a broken tree proves
        // nothing. With 40 records in the field file a highest number of 40 passes, while 41 names
        // a record past its end.
        if (check.highest_record > fld.Records())
            return key_name + " is damaged: index " + std::to_string(n) + " names record " +
                   std::to_string(check.highest_record) + ", but " + fld.Name() + " holds " +
                   std::to_string(fld.Records()) + " records" + hint;
    }
    return "";
}

OrReason<std::string> FieldFileBeside(const std::string& folder, const std::string& name)
{
    using Found = OrReason<std::string>;
    if (name.empty())
        return Found::Because("the screen file names no field file");
    // The name comes from a file: only a field file of the screen file's own folder.
    if (!IsBareName(name) || name.find_first_of("?*\\") != std::string::npos || !EndsInFld(name))
        return Found::Because(name + " is not the name of a .FLD file of the screen file's folder");
    if (std::optional<std::string> path = FindRegularFile(folder, name))
        return {std::move(path), ""};
    return Found::Because(name + " is not a regular file of the screen file's folder");
}

std::string ReadOnlyOpeningFault(const std::string& fld_path)
{
    const std::string folder = DirectoryPart(fld_path);
    const std::string journal = BaseOf(fld_path) + ".jnl";
    // Tested before anything is opened: after a change that stopped halfway, field file and
    // indexes may disagree without being damaged, and this route must not roll it back. For
    // SAMPLE.FLD the journal is SAMPLE.jnl in the same folder.
    if (FindRegularFile(folder, journal))
        return folder + journal + " holds a change of " + fld_path +
               " that did not end; the next recfield or zorbix that opens the database rolls "
               "it back";
    try {
        const RecordFile fld =
            RecordFile::Open(fld_path, kFieldRecordLength, RecordFile::Mode::ReadOnly);
        if (std::string fault = FieldFileSizeFault(fld); !fault.empty())
            return fault;
        return KeyIndexFault(fld_path);
    } catch (const FileError& e) {
        return e.what();
    }
}

std::string ProgramKey(const FieldRecord& record)
{
    // Both parts keep their full stored width, blanks included, because index entries are compared
    // with this key in full. Program "MENU" and field "CITY" give "MENU", 4 blanks, "CITY" and 12
    // blanks: 8 + 16 = 24 characters.
    return record.Get(kProgramName) + record.Get(kFieldName);
}

std::string NameKey(const FieldRecord& record) { return record.Get(kFieldName); }

// Works in two passes: the first checks each index entry against its record and counts how often
// each record is named, the second goes through the records in use and reports a count other than
// 1.
std::vector<std::string> IndexAgainstRecords(const IndexCheck& check, int n,
                                             const std::string& label, const RecordFile& fld)
{
    std::vector<std::string> faults;
    const int expected_length = n == 1 ? kProgramKeyLength : kNameKeyLength;
    // With another key length no entry could equal its record's key, so this one line replaces a
    // fault for every entry.
    if (check.key_length != expected_length) {
        faults.push_back(label + ": key length " + std::to_string(check.key_length) +
                         ", expected " + std::to_string(expected_length));
        return faults;
    }
    // The same cap as in ForEachFieldRecord, so that each record number visited by the second pass
    // has a slot in per_record. Numbers start at 1, hence the extra slot.
    const int64_t records = std::min(fld.Records(), kMaxFieldRecords);
    std::vector<int> per_record(static_cast<size_t>(records) + 1, 0);
    for (const IndexEntry& e : check.entries) {
        const std::string entry = label + ": the entry \"" + Escaped(Stripped(e.key)) +
                                  "\" names record " + std::to_string(e.record_number);
        if (e.record_number < 1 || e.record_number > records) {
            faults.push_back(entry + ", which " + fld.Name() + " does not hold");
            continue;
        }
        // Counted before the key is compared, so an entry with a wrong key still counts. Otherwise
        // its record would be reported a second time below, as having no entry.
        ++per_record[static_cast<size_t>(e.record_number)];
        const FieldRecord record(fld.Read(e.record_number));
        const std::string want = n == 1 ? ProgramKey(record) : NameKey(record);
        if (!record.InUse())
            faults.push_back(entry + ", which is not in use");
        else if (want != e.key)
            faults.push_back(entry + ", whose key is \"" + Escaped(Stripped(want)) + "\"");
    }
    ForEachFieldRecord(fld, [&](int16_t r, std::string_view bytes) {
        if (bytes[0] != 'U')
            return;
        const int hits = per_record[static_cast<size_t>(r)];
        if (hits == 0)
            faults.push_back(label + ": field record " + std::to_string(r) + " (" +
                             Escaped(Stripped(FieldRecord(std::string(bytes)).Name())) +
                             ") has no entry");
        else if (hits > 1)
            faults.push_back(label + ": field record " + std::to_string(r) + " has " +
                             std::to_string(hits) + " entries");
    });
    return faults;
}

std::vector<std::string> ReadOnlyDatabaseFaults(const std::string& fld_path)
{
    if (std::string fault = ReadOnlyOpeningFault(fld_path); !fault.empty())
        return {fault};
    std::vector<std::string> faults;
    try {
        const RecordFile fld =
            RecordFile::Open(fld_path, kFieldRecordLength, RecordFile::Mode::ReadOnly);
        const std::string key_name = DirectoryPart(fld_path) + BaseOf(fld_path) + ".key";
        const OrReason<std::string> directory = ReadDirectoryRecord(key_name);
        if (!directory)
            return {directory.reason};
        for (int n = 1; n <= 2; ++n) {
            const std::vector<std::string> disagreements =
                IndexAgainstRecords(CheckIndexTree(*directory, key_name, n), n,
                                    key_name + " index " + std::to_string(n), fld);
            faults.insert(faults.end(), disagreements.begin(), disagreements.end());
        }
    } catch (const FileError& e) {
        // Faults already gathered from index 1 are kept when a later read fails; the failure
        // becomes the last line.
        faults.push_back(e.what());
    }
    return faults;
}

Fatal IndexCorruptFatal(const std::string& database_name)
{
    return Fatal(std::string(kIndexCorrupt) + "\n" + RepairHint(database_name));
}

} // namespace zorbix
