// Rebuilding the key index from the field records, after keeping the old index files.
#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/stat.h>

#include "fielddb/field_table.h"
#include "index/index_file.h"
#include "index/index_rules.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/record_file.h"
#include "recfield/recfield_internal.h"

namespace zorbix {
namespace {

// NAME.key.bak and the like: a copy of a regular file; anything else in its place (a link,
// a FIFO) is moved there, so that the index is made anew as a file of its own.
// Returns whether the file is a regular one that the rebuild overwrites in place.
bool KeepOld(const std::string& name)
{
    const std::string path = ResolveName(name);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return false;
    if (S_ISREG(st.st_mode)) {
        ReplaceFile(path + ".bak", ReadRegularFile(path), false);
        return true;
    }
    if (S_ISDIR(st.st_mode))
        throw RecfieldError("Cannot repair: " + path + " is a folder");
    if (std::rename(path.c_str(), (path + ".bak").c_str()) != 0)
        throw FileErrorFor("move", path, errno);
    return false;
}

} // namespace

int RepairDatabase(const std::string& fld_name)
{
    RequireDosName(fld_name);
    RecoverDatabase(fld_name);
    const RecordFile fld =
        RecordFile::Open(fld_name, kFieldRecordLength, RecordFile::Mode::ReadOnly);
    if (const int64_t tail = fld.Size() % kFieldRecordLength; tail != 0)
        throw RecfieldError(fld.Name() + " is damaged: its last " + std::to_string(tail) +
                            " bytes are not a whole record, and repair rebuilds only the key "
                            "index from whole records");
    if (fld.Records() > kMaxFieldRecords)
        throw RecfieldError(FieldFileSizeFault(fld));
    KeyList program_keys, name_keys;
    for (int64_t n = 1; n <= fld.Records(); ++n) {
        const FieldRecord record(fld.Read(n));
        if (!record.InUse())
            continue;
        program_keys.emplace_back(ProgramKey(record), static_cast<int16_t>(n));
        name_keys.emplace_back(NameKey(record), static_cast<int16_t>(n));
    }
    const std::string base = BasePath(fld.Name());
    const std::string names[] = {base + ".key", NodeFileName(base, 1), NodeFileName(base, 2)};
    bool in_place[3] = {};
    for (int i = 0; i < 3; ++i)
        in_place[i] = KeepOld(names[i]);

    std::optional<Journal> journal;
    journal.emplace(JournalOf(fld.Name()));
    // Emptied through the journal, so that a rebuild that does not finish gives them back.
    for (int i = 0; i < 3; ++i) {
        if (!in_place[i])
            continue;
        RecordFile old = RecordFile::Open(names[i], 1, RecordFile::Mode::ReadWrite);
        old.Attach(&*journal);
        old.Truncate(0);
    }
    const int count = static_cast<int>(name_keys.size());
    {
        IndexManager indexes;
        indexes.UseJournal(&*journal);
        BuildIndexes(indexes, base, std::move(program_keys), std::move(name_keys));
    }
    journal->Commit();
    return count;
}

} // namespace zorbix
