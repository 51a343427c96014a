// Adding, changing and deleting fields: the database must pass every check first, and every
// write of the change goes through the journal, so it is whole or not at all.
#include <optional>

#include "index/index_file.h"
#include "index/index_reader.h"
#include "index/index_rules.h"
#include "platform/journal.h"
#include "platform/record_file.h"
#include "recfield/recfield_internal.h"

namespace zorbix {
namespace {

// The node of the entry (key, record_number) in index n, 0 when there is none. Equal keys
// lie next to each other in key order.
int16_t FindEntry(IndexManager& indexes, int n, const std::string& key, int16_t record_number)
{
    IndexReader reader(indexes, n);
    std::optional<IndexCursor> at = reader.Find(key);
    const std::string wanted = at ? at->key : std::string();
    for (int steps = 0; at && at->key == wanted && steps <= indexes.KeyCount(n); ++steps) {
        if (at->record == record_number)
            return at->node;
        at = reader.Next(*at);
    }
    return 0;
}

// A change starts from a sound database only: damage would only grow.
void RequireSound(const std::string& fld_name)
{
    const std::vector<std::string> faults = CheckDatabase(fld_name);
    if (!faults.empty())
        throw RecfieldError(fld_name + " is damaged, so it is not changed: " + faults.front() +
                            " (recfield check lists every fault; recfield repair " + fld_name +
                            " rebuilds the key index)");
}

// A database opened for one change. The journal outlives the files, so that a change that
// does not end is rolled back after they are closed.
struct ChangeFiles {
    std::optional<Journal> journal;
    RecordFile file;
    IndexManager indexes;

    explicit ChangeFiles(const std::string& fld_name)
        : file(RecordFile::Open(fld_name, kFieldRecordLength, RecordFile::Mode::ReadWrite))
    {
        OpenIndexes(indexes, fld_name);
    }
    // Every write from here on first saves what it overwrites.
    void Begin()
    {
        journal.emplace(JournalOf(file.Name()));
        file.Attach(&*journal);
        indexes.UseJournal(&*journal);
    }
};

// The index 2 entry of the field `field_name`, its record, and the node of its index 1
// entry (0 when there is none), all found before anything is written.
struct FoundField {
    IndexCursor entry;
    FieldRecord record;
    int16_t program_node = 0;

    void RemoveEntries(IndexManager& indexes) const
    {
        indexes.IndexCommand(IndexOp::Delete, 2, entry);
        if (program_node != 0)
            indexes.IndexCommand(
                IndexOp::Delete, 1,
                {.key = ProgramKey(record), .record = entry.record, .node = program_node});
    }
};

FoundField FindField(IndexManager& indexes, const RecordFile& file, const std::string& fld_name,
                     const std::string& field_name)
{
    const std::optional<IndexCursor> entry = IndexReader(indexes, 2).Find(field_name);
    if (!entry)
        throw RecfieldError(fld_name + " has no field " + field_name);
    if (entry->record < 1 || entry->record > file.Records())
        throw RecfieldError(KeyFileOf(fld_name) + ": the entry of " + field_name +
                            " names record " + std::to_string(entry->record) + ", which " +
                            fld_name + " does not hold");
    FieldRecord record(file.Read(entry->record));
    const int16_t program_node = FindEntry(indexes, 1, ProgramKey(record), entry->record);
    return {*entry, std::move(record), program_node};
}

// The values a change gives, checked as add checks a new field's; the name of the field
// stands in where the change gives none.
void ValidateChange(const FieldChange& change, const std::string& field_name)
{
    FieldDefinition probe;
    probe.name = change.name.value_or(field_name);
    probe.type = change.type.value_or(probe.type);
    probe.field_case = change.field_case.value_or(probe.field_case);
    probe.key = change.key.value_or(probe.key);
    probe.decimals = change.decimals.value_or(0);
    probe.length = change.length.value_or(0);
    probe.format = change.format.value_or("");
    probe.comment = change.comment.value_or("");
    ValidateField(probe);
}

FieldRecord Changed(FieldRecord record, const FieldChange& change)
{
    const auto set = [&](FieldSlot slot, const std::optional<std::string>& value) {
        if (value)
            record.Set(slot, *value);
    };
    set(kFieldName, change.name);
    set(kFieldType, change.type);
    set(kFieldCase, change.field_case);
    set(kFieldKey, change.key);
    set(kFieldFormat, change.format);
    set(kComment, change.comment);
    if (change.decimals)
        record.Set(kNumberDec, DecimalText(*change.decimals, 2));
    if (change.length)
        record.Set(kFieldLength, DecimalText(*change.length, 2));
    return record;
}

} // namespace

int16_t AddField(const std::string& fld_name, const FieldDefinition& field)
{
    RequireDosName(fld_name);
    ValidateField(field);
    RequireSound(fld_name);
    ChangeFiles files(fld_name);
    IndexManager& indexes = files.indexes;
    if (files.file.Records() >= static_cast<int64_t>(kMaxFields))
        throw RecfieldError(fld_name + " is full");
    const auto number = static_cast<int16_t>(files.file.Records() + 1);
    const FieldRecord record = MakeFieldRecord(field, BaseOf(fld_name), number);
    if (IndexReader(indexes, 2).Find(NameKey(record)))
        throw RecfieldError(fld_name + " already has a field " + Stripped(field.name));
    for (int n = 1; n <= 2; ++n)
        if (indexes.KeyCount(n) >= kMaxNode ||
            (indexes.FreeHead(n) == 0 && indexes.NextRecord(n) >= kMaxNode))
            throw RecfieldError("Index " + std::to_string(n) + " of " + fld_name + " is full");
    files.Begin();
    files.file.Write(number, record.Bytes());
    AddKey(indexes, 1, ProgramKey(record), number);
    AddKey(indexes, 2, NameKey(record), number);
    files.journal->Commit();
    return number;
}

int16_t DeleteField(const std::string& fld_name, const std::string& field_name)
{
    RequireSound(fld_name);
    ChangeFiles files(fld_name);
    const FoundField found = FindField(files.indexes, files.file, fld_name, field_name);
    files.Begin();
    found.RemoveEntries(files.indexes);
    FieldRecord record = found.record;
    record.Set(kStatus, " ");
    files.file.Write(found.entry.record, record.Bytes());
    files.journal->Commit();
    return found.entry.record;
}

ChangedField ChangeField(const std::string& fld_name, const std::string& field_name,
                         const FieldChange& change)
{
    RequireSound(fld_name);
    ChangeFiles files(fld_name);
    const FoundField found = FindField(files.indexes, files.file, fld_name, field_name);
    const FieldRecord& old = found.record;
    ValidateChange(change, Stripped(old.Name()));
    const FieldRecord record = Changed(old, change);
    const int16_t number = found.entry.record;
    const bool renamed = NameKey(record) != NameKey(old);
    if (renamed)
        if (const std::optional<IndexCursor> other =
                IndexReader(files.indexes, 2).Find(NameKey(record));
            other && other->record != number)
            throw RecfieldError(fld_name + " already has a field " + Stripped(record.Name()));
    ChangedField result{number, false, old.RowPos(), old.ColPos()};
    // A placed field's placeholder is the old format's width on the design, which recfield
    // does not see: only zorbix can place it again.
    const bool placed = old.RowPos() != 0 || old.ColPos() != 0;
    result.placeholder_differs = placed && (record.PlaceholderWidth() != old.PlaceholderWidth() ||
                                            record.MapWidth() != old.MapWidth());
    if (result.placeholder_differs && !change.force)
        throw RecfieldError(
            Stripped(old.Name()) + " is placed at row " + std::to_string(result.row) + ", column " +
            std::to_string(result.col) + " with a placeholder of " +
            std::to_string(old.PlaceholderWidth()) + " characters, and the new format has " +
            std::to_string(record.PlaceholderWidth()) +
            ": --force changes it anyway (zorbix check then reports the placeholder), or "
            "take the field off the design first");
    files.Begin();
    if (renamed) {
        found.RemoveEntries(files.indexes);
        AddKey(files.indexes, 1, ProgramKey(record), number);
        AddKey(files.indexes, 2, NameKey(record), number);
    }
    files.file.Write(number, record.Bytes());
    files.journal->Commit();
    return result;
}

} // namespace zorbix
