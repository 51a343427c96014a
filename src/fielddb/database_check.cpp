#include "fielddb/database_check.h"

#include <sys/stat.h>

#include "formats/field_record.h"
#include "index/index_check.h"
#include "index/index_file.h"
#include "index/index_rules.h"
#include "platform/files.h"
#include "platform/path_files.h"
#include "platform/record_file.h"

namespace zorbix {
namespace {

// A field file cut short in a record: told before any of its records is read.
std::string SizeFault(const RecordFile& fld)
{
    if (fld.Size() % kFieldRecordLength == 0)
        return "";
    return fld.Name() + " is damaged: its size, " + std::to_string(fld.Size()) +
           " bytes, is not a whole number of " + std::to_string(kFieldRecordLength) +
           "-byte records";
}

} // namespace

bool EndsInFld(const std::string& name)
{
    return name.size() >= 4 && SameIgnoringCase(name.substr(name.size() - 4), ".FLD");
}

std::string FieldFileFault(const std::string& fld_name)
{
    if (!IsBareName(fld_name) || !EndsInFld(fld_name) ||
        fld_name.find_first_of("?*\\") != std::string::npos)
        return "Cannot open " + fld_name + ": not a .FLD file of the current folder";
    // The field file is written (placing a field), so it is never reached through a link.
    struct stat st {};
    if (lstat(ResolveName(fld_name).c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return "Cannot open " + fld_name + ": it is a symbolic link";
    try {
        const RecordFile fld =
            RecordFile::Open(fld_name, kFieldRecordLength, RecordFile::Mode::ReadOnly);
        if (std::string fault = SizeFault(fld); !fault.empty())
            return fault;
    } catch (const FileError& e) {
        return e.what();
    }
    return "";
}

std::string OpeningFault(const std::string& fld_name)
{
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
        const IndexCheck check = CheckIndexTree(*directory, key_name, n);
        if (!check.faults.empty())
            return check.faults.front() + hint;
        for (const IndexEntry& e : check.entries)
            if (e.record_number > fld.Records())
                return key_name + " is damaged: index " + std::to_string(n) + " names record " +
                       std::to_string(e.record_number) + ", but " + fld.Name() + " holds " +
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
    if (FindRegularFile(folder, journal))
        return folder + journal + " holds a change of " + fld_path +
               " that did not end; the next recfield or zorbix that opens the database rolls "
               "it back";
    try {
        const RecordFile fld =
            RecordFile::Open(fld_path, kFieldRecordLength, RecordFile::Mode::ReadOnly);
        if (std::string fault = SizeFault(fld); !fault.empty())
            return fault;
        return KeyIndexFault(fld_path);
    } catch (const FileError& e) {
        return e.what();
    }
}

Fatal IndexCorruptFatal(const std::string& database_name)
{
    return Fatal(std::string(kIndexCorrupt) + "\n" + RepairHint(database_name));
}

} // namespace zorbix
