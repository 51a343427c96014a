#include "editor/field_positions.h"

#include <functional>
#include <string_view>

#include "editor/program.h"
#include "index/index_rules.h"
#include "platform/files.h"

namespace zorbix {
namespace {

// What the design rests on in a record, hashed: in use or not, the format (the placeholder's
// width) and the place (the format and the place lie side by side). Two readings that differ
// there differ here, but for a chance of one in 2^64.
uint64_t DesignDigest(std::string_view record)
{
    constexpr auto kFrom = static_cast<size_t>(kFieldFormat.offset);
    constexpr auto kTo = static_cast<size_t>(kColPos.offset + kColPos.width);
    const uint64_t status = record.empty() ? 0 : static_cast<uint8_t>(record[kStatus.offset]);
    const std::string_view part = record.size() >= kTo ? record.substr(kFrom, kTo - kFrom) : "";
    return std::hash<std::string_view>{}(part) ^ (status * 0x9E3779B97F4A7C15ull);
}

} // namespace

RecordChange::RecordChange(Program& p) : p_(p), outermost_(p.changes.writes.depth == 0)
{
    ++p.changes.writes.depth;
}

RecordChange::~RecordChange()
{
    FieldWrites& w = p_.changes.writes;
    --w.depth;
    if (!outermost_)
        return;
    if (!committed_)
        w.pending.clear(); // put back: the file holds what was known before
    if (!w.journal)
        return;
    p_.files.database.Attach(nullptr);
    w.journal.reset(); // not committed: the records get their old bytes back
    if (!committed_)
        RefreshFieldTable(p_.files.database, p_.fields); // the table's copies follow the records
}

bool RecordChange::Wrote() const { return p_.changes.writes.journal != nullptr; }

void RecordChange::Commit()
{
    FieldWrites& w = p_.changes.writes;
    if (!outermost_ || !w.journal)
        return;
    w.journal->Commit();
    committed_ = true;
    for (const auto& [n, bytes] : w.pending)
        if (n >= 1 && w.known.digests.size() >= static_cast<size_t>(n))
            w.known.digests[static_cast<size_t>(n - 1)] = DesignDigest(bytes);
    w.pending.clear();
    p_.files.database.Attach(nullptr);
    w.journal.reset();
}

namespace {

// The change's journal, made at its first write; the field file writes through it.
Journal& ChangeJournal(Session& s, FieldWrites& w)
{
    if (!w.journal) {
        RecordFile& database = s.files.database;
        w.journal = std::make_unique<Journal>(
            JournalOf(database.IsOpen() ? database.Name() : s.database_name));
        if (database.IsOpen())
            database.Attach(w.journal.get());
    }
    return *w.journal;
}

// Whether record n reads `now` as this program last read or wrote it. A program that has not
// read the field table since the database was opened has nothing to hold it to.
bool AsLastKnown(const FieldWrites& w, int n, const std::string& now)
{
    if (w.known.stamp.size < 0)
        return true;
    if (const auto it = w.pending.find(static_cast<int16_t>(n)); it != w.pending.end())
        return DesignDigest(it->second) == DesignDigest(now);
    return n >= 1 && w.known.digests.size() >= static_cast<size_t>(n) &&
           w.known.digests[static_cast<size_t>(n - 1)] == DesignDigest(now);
}

} // namespace

void NoteRecordsRead(const RecordFile& database, KnownRecords& known)
{
    if (!database.IsOpen())
        return;
    // The stamp before the read: a change while it reads shows as another stamp next time.
    const FileStamp stamp = database.Stamp();
    if (known.stamp.settled && known.stamp.Same(stamp))
        return;
    known.stamp = stamp;
    known.digests.clear();
    ForEachFieldRecord(database, [&](int16_t, std::string_view bytes) {
        known.digests.push_back(DesignDigest(bytes));
    });
}

void WriteFieldBytes(Program& p, int n, std::string_view bytes)
{
    RecordFile& database = p.files.database;
    if (!database.IsOpen()) // no program database: there is no record to write
        return;
    if (n < 1 || n > database.Records()) // never past the end of the file
        throw FileError("Cannot write record " + std::to_string(n) + " of " + database.Name() +
                        ": the file holds " + std::to_string(database.Records()) + " records");
    RecordChange change(p);
    ChangeJournal(p, p.changes.writes); // from here on no other program changes the database
    const std::string old = database.Read(n);
    if (!AsLastKnown(p.changes.writes, n, old))
        throw ChangedElsewhere("Another program changed " + database.Name() +
                               ": nothing was written, and its fields were read again");
    // undo learns what the step wrote from here: the bytes before its first write
    p.changes.writes.before.positions.emplace(static_cast<int16_t>(n),
                                              old.substr(kPositionOffset, kPositionBytes));
    database.Write(n, bytes);
    std::string written(bytes.substr(0, kFieldRecordLength));
    written.resize(kFieldRecordLength, '\0');
    p.changes.writes.pending[static_cast<int16_t>(n)] = std::move(written);
    change.Commit();
}

void WriteChangeFile(Program& p, const std::string& name, const std::optional<std::string>& bytes,
                     bool keep_tail)
{
    RecordChange change(p);
    const std::string path = ResolveName(name);
    const std::optional<std::string> old = ChangeJournal(p, p.changes.writes).ProtectFile(path);
    p.changes.writes.before.files.emplace(path, old);
    if (bytes) {
        std::string content = *bytes;
        if (keep_tail && old && old->size() > content.size())
            content += old->substr(content.size());
        ReplaceFile(path, content, false);
    } else if (old) {
        RemoveRegularFile(path);
    }
    change.Commit();
}

void WritePositionBytes(Program& p, int n, std::string_view bytes)
{
    std::string record = p.files.database.Read(n);
    record.replace(kPositionOffset, kPositionBytes, bytes);
    WriteFieldBytes(p, n, record);
}

void WriteFieldPositions(Program& p, const std::vector<FieldPosition>& changes)
{
    if (changes.empty() || !p.files.database.IsOpen())
        return;
    RecordChange change(p);
    for (const FieldPosition& c : changes) {
        FieldRecord record(p.files.database.Read(c.record));
        record.SetPosition(c.row, c.col);
        WriteFieldBytes(p, c.record, record.Bytes());
    }
    change.Commit();
}

void ReloadFieldTable(Program& p)
{
    if (!p.files.database.IsOpen())
        return;
    // First: a change between the two reads then shows as one at the next write.
    NoteRecordsRead(p.files.database, p.changes.writes.known);
    LoadFieldTable(p.files.database, p.fields, p.design.Map());
}

void RefreshFieldTable(const RecordFile& database, FieldTable& fields)
{
    FieldMap scratch;
    if (database.IsOpen())
        LoadFieldTable(database, fields, scratch);
}

std::vector<FieldPosition> MapPositions(const Design& design)
{
    std::vector<FieldPosition> positions;
    for (int row = 1; row <= kDesignRows; ++row) {
        if (!design.HasPlaceholder(row))
            continue; // rows without a placeholder character are skipped, map or not
        int prev = 0;
        for (int col = 1; col <= kDesignCols; ++col) {
            const int16_t v = design.FieldAt(row, col);
            if (v != 0 && v != prev)
                positions.push_back({v, row, col});
            prev = v;
        }
    }
    return positions;
}

void RecordFieldPositions(Program& p)
{
    // Only records whose place changes are written: the others would only make the change
    // longer, and its journal with it.
    std::vector<FieldPosition> found = MapPositions(p.design), changed;
    for (size_t i = 0; i < found.size(); ++i) {
        const FieldPosition& f = found[i];
        bool later = false; // a later run of the same field gives the place
        for (size_t j = i + 1; j < found.size() && !later; ++j)
            later = found[j].record == f.record;
        if (later)
            continue;
        const FieldRecord record(p.files.database.Read(f.record));
        if (record.RowPos() != f.row || record.ColPos() != f.col ||
            record.Get(kRowPos) != DecimalText(f.row, 2) ||
            record.Get(kColPos) != DecimalText(f.col, 2))
            changed.push_back(f);
    }
    WriteFieldPositions(p, changed);
    ReloadFieldTable(p);
}

} // namespace zorbix
