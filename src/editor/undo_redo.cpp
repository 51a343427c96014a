#include "editor/undo_redo.h"

#include <algorithm>
#include <utility>

#include "editor/field_positions.h"
#include "editor/program_database.h"
#include "editor/recovery.h"
#include "editor/surface_view.h"
#include "formats/bytes.h"
#include "formats/field_record.h"
#include "platform/files.h"

namespace zorbix {

namespace {

bool Printable(uint8_t code) { return (code >= 32 && code <= 126) || (code >= 174 && code <= 253); }

bool IsTyping(const Surface& e, Key key)
{
    return key.length == 1 && !e.drawing.Any() && Printable(key.code);
}

// The bytes as they are now of what `names` names: the records' position bytes and the files.
OutsideBytes ReadOutside(const RecordFile& database, const OutsideBytes& names)
{
    OutsideBytes now;
    for (const auto& [n, unused] : names.positions)
        if (database.IsOpen() && n <= database.Records())
            now.positions[n] = database.Read(n).substr(kPositionOffset, kPositionBytes);
    for (const auto& [name, unused] : names.files)
        now.files[name] = NameTaken(name) ? std::optional(ReadRegularFile(name)) : std::nullopt;
    return now;
}

// What `to` holds outside the design is written where it differs from `from`, inside the
// change the caller has open.
void WriteOutside(Program& p, const OutsideBytes& from, const OutsideBytes& to)
{
    bool wrote = false;
    for (const auto& [n, bytes] : to.positions) {
        const auto was = from.positions.find(n);
        if (was != from.positions.end() && was->second == bytes)
            continue;
        if (!p.files.database.IsOpen() || n > p.files.database.Records())
            continue; // records the file no longer holds are not made up again
        WritePositionBytes(p, n, bytes);
        wrote = true;
    }
    for (const auto& [name, content] : to.files) {
        const auto was = from.files.find(name);
        if (was == from.files.end() || was->second != content)
            WriteChangeFile(p, name, content, false);
    }
    if (wrote)
        RefreshFieldTable(p.files.database,
                          p.fields); // the table's copies follow; the map is set from the step
}

// After a change refused because another program changed the database: the field table
// and the map are read again, so that the next key works on the records as they are.
void ReadAgainIfChangedElsewhere(Program& p, const FileError& error)
{
    if (dynamic_cast<const ChangedElsewhere*>(&error) != nullptr)
        ReloadFieldTable(p);
}

// `act` with every field record and file it writes as one change. The recovery file is
// written after the records and before the change ends, so a kill anywhere leaves a
// recovery that agrees with the records, whichever of the two states they are found in; it
// is removed (the design as saved) only once the change stands.
void AsOneChange(Program& p, const std::function<void()>& act)
{
    RecordChange change(p);
    act();
    const bool wrote = change.Wrote();
    if (wrote && !DesignAsSaved(p))
        KeepRecovery(p, false);
    change.Commit();
    if (wrote && DesignAsSaved(p))
        KeepRecovery(p, false);
}

void UndoOrRedo(Program& p, bool back)
{
    History& history = p.changes.history;
    if ((back ? history.UndoSteps() : history.RedoSteps()) == 0) {
        p.console.Beep();
        return;
    }
    DesignState current = Snapshot(p, p.editor);
    current.outside = ReadOutside(p.files.database, history.NextOutside(back));
    DesignState target = current;
    back ? history.Undo(target) : history.Redo(target);
    try {
        AsOneChange(p, [&] {
            WriteOutside(p, current.outside, target.outside);
            p.design = target.design;
            p.changes.saved = target.saved;
        });
    } catch (const FileError& error) {
        // the records and files went back: so do the design and the saved one
        p.design = current.design;
        p.changes.saved = current.saved;
        back ? history.Redo(target) : history.Undo(target); // the step stays to be tried again
        ReadAgainIfChangedElsewhere(p, error);
        NoteUnsavedChange(p);
        throw;
    }
    p.editor.row = target.row;
    p.editor.col = target.col;
    RedrawDesign(p);
    NoteUnsavedChange(p);
}

} // namespace

DesignState Snapshot(const Document& d, const Surface& e)
{
    DesignState state;
    state.design = d.design;
    state.saved = d.changes.saved;
    state.row = e.row;
    state.col = e.col;
    return state;
}

void UndoChange(Program& p) { UndoOrRedo(p, true); }

void RedoChange(Program& p) { UndoOrRedo(p, false); }

void TrackKey(Program& p, Key key, const std::function<void()>& act)
{
    History& history = p.changes.history;
    const bool typing = IsTyping(p.editor, key);
    if (!typing)
        history.Interrupt();
    const int loads = p.changes.loads;
    DesignState before = Snapshot(p, p.editor);
    p.changes.writes.before = {}; // what the key writes is learnt from its writes
    try {
        AsOneChange(p, act);
    } catch (const FileError& error) {
        // All or nothing: the records have been put back, and the design and map go back
        // with them (unless a screen file of another database was read: that stands).
        p.changes.writes.before = {};
        if (p.changes.loads == loads) {
            p.editor.row = before.row;
            p.editor.col = before.col;
            p.changes.saved = before.saved;
            if (!(p.design == before.design)) {
                p.design = before.design;
                RedrawDesign(p);
                NoteUnsavedChange(p);
            }
        }
        ReadAgainIfChangedElsewhere(p, error);
        throw;
    }
    before.outside = std::move(p.changes.writes.before);
    p.changes.writes.before = {};
    if (p.changes.loads != loads)
        return; // a screen file of another database was read: its history starts there
    DesignState after = Snapshot(p, p.editor);
    after.outside = ReadOutside(p.files.database, before.outside);
    if (history.Record(before, after, typing))
        NoteUnsavedChange(p);
}

void NoteDesignSaved(Program& p)
{
    p.changes.saved = p.design;
    KeepRecovery(p, false);
}

void NoteDesignLoaded(Program& p, bool other)
{
    if (other) {
        ++p.changes.loads;
        p.changes.history.Clear();
    }
    p.changes.saved = p.design;
    KeepRecovery(p, false);
}

} // namespace zorbix
