#include "editor/recovery.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <unistd.h>

#include "editor/field_positions.h"
#include "editor/history.h"
#include "editor/program.h"
#include "editor/program_database.h"
#include "editor/surface_view.h"
#include "formats/bytes.h"
#include "formats/field_record.h"
#include "formats/screen_check.h"
#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/state_folder.h"
#include "ui/msg_box.h"
#include "ui/notice_box.h"

namespace zorbix {
namespace {

constexpr int64_t kIdleMs = 300;   // a pause in typing this long writes the file
constexpr int64_t kLatestMs = 800; // and continuous typing writes it this long after a change

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr int kSlots = 9; // programs on one design at once, each with its own file

bool SameLines(const Design& a, const Design& b)
{
    for (int row = 1; row <= kDesignRows; ++row)
        if (a.Line(row) != b.Line(row))
            return false;
    return true;
}

std::string SlotKey(const std::string& here, const std::string& database)
{
    return here + '\0' + AsciiUpper(database);
}

// Slot 1 is the file every start looks for; slots 2 and on, NAME-2.unsaved and so on, hold
// the work of programs that found the design open elsewhere.
std::string SlotName(const std::string& here, const std::string& database, int k)
{
    std::string name = RecoveryFileName(here, database);
    if (k > 1)
        name.insert(name.size() - std::string(".unsaved").size(), "-" + std::to_string(k));
    return name;
}

// The lock beside a recovery file: held while a program keeps its work there.
std::string LockName(const std::string& slot)
{
    return slot.substr(0, slot.size() - std::string(".unsaved").size()) + ".lock";
}

void ReleaseSlot(RecoveryState& r)
{
    if (r.lock_fd >= 0)
        ::close(r.lock_fd);
    r.lock_fd = -1;
    r.slot.clear();
    r.slot_for.clear();
}

// The recovery file of this run for the current folder and database: the one whose lock it
// holds, or the first free one.
std::string OwnSlot(RecoveryState& r, const std::string& database, const StateFolder& folder,
                    const std::string& here)
{
    const std::string key = SlotKey(here, database);
    if (r.lock_fd >= 0 && r.slot_for == key)
        return r.slot;
    ReleaseSlot(r);
    for (int k = 1; k <= kSlots; ++k) {
        const std::string name = SlotName(here, database, k);
        const int fd = folder.Lock(LockName(name));
        if (fd >= 0) {
            r.lock_fd = fd;
            r.slot = name;
            r.slot_for = key;
            return name;
        }
    }
    throw FileError("Cannot keep unsaved work in " + folder.Path() + ": the design of " + database +
                    " is open in " + std::to_string(kSlots) + " other programs");
}

// Row Pos and Col Pos of every field in use, as the recovery file keeps them.
std::vector<RecoveredPosition> Positions(const RecordFile& database, int fields_in_use)
{
    std::vector<RecoveredPosition> positions;
    // Read a few hundred records at a time: no copy of every record is held.
    positions.reserve(static_cast<size_t>(std::max(fields_in_use, 0)));
    if (database.IsOpen())
        ForEachFieldRecord(database, [&](int16_t n, std::string_view bytes) {
            if (bytes[0] == 'U')
                positions.push_back(
                    {n, std::string(bytes.substr(kPositionOffset, kPositionBytes))});
        });
    return positions;
}

// Whether the fields' places a recovered design gives could be written back: each as a
// field record keeps a place (or as its record holds it already: then nothing is written),
// and against the recovered lines they break the placeholder rule nowhere the records' own
// places do not already (an editor starts on a blank design while the records keep their
// places, so the rule alone would refuse much unsaved work).
bool PlacesHold(const RecordFile& database, const RecoveredDesign& design)
{
    if (!design.with_positions)
        return true; // a file of the first version gives none: no record is written
    std::map<int16_t, std::string> given;
    for (const RecoveredPosition& position : design.positions)
        given[position.record] = position.bytes;
    std::vector<NumberedRecord> now, recovered;
    for (const UsedField& field : FieldsInUse(database)) {
        std::string bytes = field.record.Bytes();
        now.push_back({field.number, field.record});
        if (const auto it = given.find(field.number); it != given.end()) {
            if (it->second != bytes.substr(kPositionOffset, kPositionBytes) &&
                !IsPositionText(it->second))
                return false;
            bytes.replace(kPositionOffset, kPositionBytes, it->second);
        }
        recovered.push_back({field.number, FieldRecord(bytes)});
    }
    const std::vector<Finding> before = CheckFieldPlacement(design.lines, now);
    for (const Finding& f : CheckFieldPlacement(design.lines, recovered)) {
        const bool known = std::any_of(before.begin(), before.end(), [&](const Finding& b) {
            return b.row == f.row && b.col == f.col && b.kind == f.kind && b.record == f.record;
        });
        if (!known)
            return false;
    }
    return true;
}

// The design kept in the slot `name`, if there is one. One that cannot be read or is
// damaged is set aside with a message.
std::optional<RecoveredDesign> ReadSlot(Session& s, const StateFolder& folder,
                                        const std::string& here, const std::string& name)
{
    std::optional<std::string> bytes;
    std::string why;
    try {
        bytes = folder.Read(name, kRecoveryLimit);
    } catch (const FileError& error) {
        why = error.what();
    }
    std::optional<RecoveredDesign> design;
    if (bytes) {
        design = DecodeRecovery(*bytes);
        if (!design || design->folder != here ||
            !SameIgnoringCase(design->database, s.database_name) ||
            !PlacesHold(s.files.database, *design))
            why = "The unsaved design in " + folder.Path() + "/" + name + " is damaged";
    }
    if (why.empty())
        return design;
    const std::string aside = folder.SetAside(name);
    NoticeBox(s.console, why + "; it was set aside as " + folder.Path() + "/" + aside);
    return std::nullopt;
}

} // namespace

std::string RecoveryFileName(const std::string& folder, const std::string& database)
{
    const std::string db = AsciiUpper(database);
    std::string shown;
    for (char ch : db.substr(0, 40)) {
        const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' ||
                           ch == '-' || ch == '_';
        shown += plain ? ch : '_';
    }
    static const char kHex[] = "0123456789abcdef";
    const uint64_t hash = Fnv64(folder + '\0' + db);
    std::string hex;
    for (int shift = 60; shift >= 0; shift -= 4)
        hex += kHex[(hash >> shift) & 15];
    return shown + "-" + hex + ".unsaved";
}

bool DesignAsSaved(const Document& d) { return SameLines(d.design, d.changes.saved); }

Input WaitForInput(Program& p)
{
    RecoveryState& r = p.changes.recovery;
    while (r.due) {
        const int64_t due = std::min(r.last_change_ms + kIdleMs, r.first_change_ms + kLatestMs);
        const int64_t left = due - NowMs();
        if (left > 0) {
            if (auto input =
                    p.console.keyboard.ReadInputWithin(p.screen(), static_cast<int>(left))) {
                if (!input->is_mouse)
                    p.editor.key = input->key;
                return *input;
            }
        }
        KeepRecovery(p, false);
    }
    return GetInput(p.console, p.editor);
}

void NoteUnsavedChange(Document& d)
{
    RecoveryState& r = d.changes.recovery;
    if (r.folder.empty() || r.off)
        return;
    const int64_t now = NowMs();
    if (!r.due)
        r.first_change_ms = now;
    r.last_change_ms = now;
    r.due = true;
}

void KeepRecovery(Program& p, bool quiet)
{
    RecoveryState& r = p.changes.recovery;
    r.due = false;
    if (r.folder.empty() || r.off)
        return;
    try {
        const std::string here = CurrentFolder();
        if (here.empty())
            return; // the working folder is gone: nothing could be offered back in it
        const StateFolder folder(r.folder);
        // After a Load of another database the old one's file stays: it is offered with
        // that database, and no design is lost.
        const std::string name = OwnSlot(r, p.database_name, folder, here);
        if (SameLines(p.design, p.changes.saved)) {
            folder.Remove(name);
        } else {
            RecoveredDesign design{here, p.database_name, p.design.Lines(), true,
                                   Positions(p.files.database, p.fields.field_count)};
            folder.Write(name, EncodeRecovery(design));
        }
        r.told = false;
    } catch (const FileError& error) {
        // Not kept this time: the next change tries again.
        if (!quiet && !r.told)
            NoticeBox(p.console, error.what());
        r.told = true;
    }
}

void OfferRecovery(Program& p)
{
    RecoveryState& r = p.changes.recovery;
    r.has_lines = false;
    if (r.folder.empty() || r.off)
        return;
    try {
        const std::string here = CurrentFolder();
        if (here.empty())
            return;
        std::optional<StateFolder> opened;
        try {
            opened.emplace(r.folder);
        } catch (const FileError&) {
            r.off = true; // a link, or another user's: not used at all this run
            throw;
        }
        const StateFolder& folder = *opened;
        ReleaseSlot(r);
        const std::string key = SlotKey(here, p.database_name);
        // Every file of this folder and database that no running program holds is offered
        // in turn, until one is taken; this run keeps its work in that one, or in the first
        // free slot.
        for (int k = 1; k <= kSlots && !r.has_lines; ++k) {
            const std::string name = SlotName(here, p.database_name, k);
            const int fd = folder.Lock(LockName(name));
            if (fd < 0) {
                if (k == 1)
                    NoticeBox(p.console,
                              "The design of " + p.database_name +
                                  " in this folder is open in another ZORBIX; the unsaved "
                                  "work of this one is kept in a file of its own");
                continue;
            }
            std::optional<RecoveredDesign> design;
            try {
                design = ReadSlot(p, folder, here, name);
            } catch (const FileError&) {
                ::close(fd);
                throw;
            }
            bool take = false;
            if (design) {
                p.console.ShowCursor(false);
                const std::string lines[] = {"A design of " + p.database_name + " was not saved"};
                take = AskBox(p.console, lines, {.border = 2, .frame = {7, 1}, .text = {7, 1}},
                              Placement::Centre, "Recover it? (Y/N)", "YyNn") == 'Y';
                if (!take)
                    folder.Remove(name);
            }
            if (take || r.lock_fd < 0) {
                ReleaseSlot(r);
                r.lock_fd = fd;
                r.slot = name;
                r.slot_for = key;
            } else {
                ::close(fd);
            }
            if (take) {
                r.lines = design->lines;
                r.with_positions = design->with_positions;
                r.positions = design->positions;
                r.has_lines = true;
            }
        }
    } catch (const FileError& error) {
        NoticeBox(p.console, error.what());
    }
}

void StartHistory(Document& d)
{
    d.changes.history.Clear();
    d.changes.saved = Design{};
}

void StartChanges(Program& p)
{
    StartHistory(p);
    RecoveryState& r = p.changes.recovery;
    r.due = false;
    if (!r.has_lines)
        return;
    r.has_lines = false;
    // The fields go back to the places the design had them, all of them or none: a design
    // whose records could not follow is not taken, and its file stays for another start.
    try {
        RecordChange change(p);
        if (r.with_positions)
            for (const RecoveredPosition& position : r.positions) {
                if (position.record > p.files.database.Records())
                    continue; // the file no longer holds it
                FieldRecord record = ReadFieldRecord(p.files.database, position.record);
                if (!record.InUse() ||
                    record.Bytes().substr(kPositionOffset, kPositionBytes) == position.bytes)
                    continue;
                WritePositionBytes(p, position.record, position.bytes);
            }
        change.Commit();
    } catch (const FileError& error) {
        ReleaseSlot(r); // its file stays as it is
        NoticeBox(p.console,
                  std::string(error.what()) + "; the unsaved design is kept for another start");
        RedrawDesign(p);
        return;
    }
    for (int row = 1; row <= kDesignRows; ++row)
        p.design.SetLine(row, r.lines[static_cast<size_t>(row)]);
    ReloadFieldTable(p); // the placeholders' cells come from their records
    RedrawDesign(p);
}

KeepUnsavedWork::~KeepUnsavedWork()
{
    if (p_.changes.recovery.due)
        KeepRecovery(p_, true);
}

} // namespace zorbix
