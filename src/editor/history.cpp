#include "editor/history.h"

#include <algorithm>
#include <utility>

#include "editor/edit_screen.h"
#include "editor/field_positions.h"
#include "editor/program_database.h"
#include "editor/recovery.h"
#include "editor/surface_keys.h" // which keys may write records, until a step learns it
#include "formats/bytes.h"
#include "formats/field_record.h"

namespace zorbix {
namespace {

bool SameMapRow(const FieldMap& a, const FieldMap& b, int row)
{
    for (int col = 0; col < FieldMap::kCols; ++col)
        if (a.At(row, col) != b.At(row, col))
            return false;
    return true;
}

// A map row as runs of equal values: a placeholder is one run, not one entry per cell.
void PutMapRow(std::string& out, const FieldMap& map, int row)
{
    std::string runs;
    int count = 0;
    for (int col = 0; col < FieldMap::kCols;) {
        const int16_t value = map.At(row, col);
        int length = 1;
        while (col + length < FieldMap::kCols && map.At(row, col + length) == value)
            ++length;
        PutLittleEndian(runs, static_cast<uint32_t>(length), 1);
        PutLittleEndian(runs, static_cast<uint16_t>(value), 2);
        ++count;
        col += length;
    }
    PutLittleEndian(out, static_cast<uint32_t>(row), 1);
    PutLittleEndian(out, static_cast<uint32_t>(count), 1);
    out += runs;
}

void GetMapRow(const std::string& in, size_t& at, FieldMap& map, int row)
{
    const int count = static_cast<int>(TakeLittleEndian(in, at, 1));
    int col = 0;
    for (int i = 0; i < count; ++i) {
        const int length = static_cast<int>(TakeLittleEndian(in, at, 1));
        const auto value = static_cast<int16_t>(TakeLittleEndian(in, at, 2));
        for (int k = 0; k < length && col < FieldMap::kCols; ++k)
            map.At(row, col++) = value;
    }
}

std::string PositionOf(const std::string& positions, size_t record)
{
    const size_t at = (record - 1) * kPositionBytes;
    std::string bytes = at < positions.size() ? positions.substr(at, kPositionBytes) : "";
    bytes.resize(kPositionBytes, '\0');
    return bytes;
}

void SetPosition(std::string& positions, size_t record, const std::string& bytes)
{
    const size_t at = (record - 1) * kPositionBytes;
    if (positions.size() < at + kPositionBytes)
        positions.resize(at + kPositionBytes, '\0');
    positions.replace(at, kPositionBytes, bytes);
}

// The rows (or records) a blob of entries names, for merging steps.
template <typename Skip>
std::vector<uint32_t> Keys(const std::string& blob, int key_bytes, Skip skip)
{
    std::vector<uint32_t> keys;
    for (size_t at = 0; at < blob.size();) {
        keys.push_back(static_cast<uint32_t>(TakeLittleEndian(blob, at, key_bytes)));
        skip(blob, at);
    }
    return keys;
}

void SkipLine(const std::string& blob, size_t& at) { at += TakeLittleEndian(blob, at, 2); }
void SkipMapRow(const std::string& blob, size_t& at) { at += 3 * TakeLittleEndian(blob, at, 1); }
void SkipPosition(const std::string&, size_t& at) { at += kPositionBytes; }

// Appends the entries of `later` whose key `into` lacks: the earlier step's side stays.
template <typename Skip>
void MergeBlob(std::string& into, const std::string& later, int key_bytes, Skip skip)
{
    const std::vector<uint32_t> have = Keys(into, key_bytes, skip);
    for (size_t at = 0; at < later.size();) {
        const size_t start = at;
        const auto key = static_cast<uint32_t>(TakeLittleEndian(later, at, key_bytes));
        skip(later, at);
        if (std::find(have.begin(), have.end(), key) == have.end())
            into += later.substr(start, at - start);
    }
}

} // namespace

size_t History::Step::Bytes() const
{
    return sizeof(Step) + lines.capacity() + map.capacity() + positions.capacity();
}

History::Step History::Difference(const DesignState& before, const DesignState& after)
{
    Step step;
    for (int row = 1; row <= kDesignRows; ++row) {
        const std::string_view line = before.design.Line(row);
        if (line == after.design.Line(row))
            continue;
        PutLittleEndian(step.lines, static_cast<uint32_t>(row), 1);
        PutLittleEndian(step.lines, static_cast<uint32_t>(line.size()), 2);
        step.lines += line;
    }
    for (int row = 0; row < FieldMap::kRows; ++row)
        if (!SameMapRow(before.design.Map(), after.design.Map(), row))
            PutMapRow(step.map, before.design.Map(), row);
    if (before.with_positions && after.with_positions) {
        const size_t records =
            std::max(before.positions.size(), after.positions.size()) / kPositionBytes;
        for (size_t n = 1; n <= records; ++n) {
            const std::string bytes = PositionOf(before.positions, n);
            if (bytes == PositionOf(after.positions, n))
                continue;
            PutLittleEndian(step.positions, static_cast<uint32_t>(n), 4);
            step.positions += bytes;
        }
    }
    step.row = before.row;
    step.col = before.col;
    step.lines.shrink_to_fit();
    step.map.shrink_to_fit();
    step.positions.shrink_to_fit();
    return step;
}

void History::Swap(Step& step, DesignState& state)
{
    std::string lines, map, positions;
    for (size_t at = 0; at < step.lines.size();) {
        const auto row = static_cast<int>(TakeLittleEndian(step.lines, at, 1));
        const size_t length = TakeLittleEndian(step.lines, at, 2);
        const std::string_view line = state.design.Line(row);
        PutLittleEndian(lines, static_cast<uint32_t>(row), 1);
        PutLittleEndian(lines, static_cast<uint32_t>(line.size()), 2);
        lines += line;
        state.design.SetLine(row, std::string_view(step.lines).substr(at, length));
        at += length;
    }
    for (size_t at = 0; at < step.map.size();) {
        const auto row = static_cast<int>(TakeLittleEndian(step.map, at, 1));
        PutMapRow(map, state.design.Map(), row);
        GetMapRow(step.map, at, state.design.Map(), row);
    }
    for (size_t at = 0; at < step.positions.size();) {
        const size_t n = TakeLittleEndian(step.positions, at, 4);
        PutLittleEndian(positions, static_cast<uint32_t>(n), 4);
        positions += PositionOf(state.positions, n);
        SetPosition(state.positions, n, step.positions.substr(at, kPositionBytes));
        at += kPositionBytes;
    }
    step.lines = std::move(lines);
    step.map = std::move(map);
    step.positions = std::move(positions);
    std::swap(step.row, state.row);
    std::swap(step.col, state.col);
}

void History::Merge(Step& into, const Step& later)
{
    MergeBlob(into.lines, later.lines, 1, SkipLine);
    MergeBlob(into.map, later.map, 1, SkipMapRow);
    MergeBlob(into.positions, later.positions, 4, SkipPosition);
}

bool History::Record(const DesignState& before, const DesignState& after, bool typing)
{
    Step step = Difference(before, after);
    if (step.lines.empty() && step.map.empty() && step.positions.empty())
        return false;
    for (const Step& s : redo_)
        bytes_ -= s.Bytes();
    redo_.clear();
    if (typing && typing_open_ && !undo_.empty() && undo_.back().typing_row == before.row) {
        Step& group = undo_.back();
        bytes_ -= group.Bytes();
        Merge(group, step);
        bytes_ += group.Bytes();
    } else {
        step.typing_row = typing ? before.row : 0;
        bytes_ += step.Bytes();
        undo_.push_back(std::move(step));
    }
    typing_open_ = typing;
    Trim();
    return true;
}

void History::Trim()
{
    while (undo_.size() > 1 && (undo_.size() > kMaxSteps || bytes_ > kMaxBytes)) {
        bytes_ -= undo_.front().Bytes();
        undo_.pop_front();
    }
}

bool History::Undo(DesignState& state)
{
    if (undo_.empty())
        return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    bytes_ -= step.Bytes();
    Swap(step, state);
    bytes_ += step.Bytes();
    redo_.push_back(std::move(step));
    typing_open_ = false;
    return true;
}

bool History::Redo(DesignState& state)
{
    if (redo_.empty())
        return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    bytes_ -= step.Bytes();
    Swap(step, state);
    bytes_ += step.Bytes();
    undo_.push_back(std::move(step));
    typing_open_ = false;
    return true;
}

void History::Clear()
{
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    typing_open_ = false;
}

// ---- The editor's side: snapshots of the program's design and writing records back.

namespace {

bool Printable(uint8_t code) { return (code >= 32 && code <= 126) || (code >= 174 && code <= 253); }

bool IsTyping(const Program& p, Key key)
{
    return key.length == 1 && !p.editor.draw_mode && Printable(key.code);
}

// Field records get the position bytes `to` holds where they differ from `from`, inside the
// change the caller has open.
void WritePositions(Program& p, const DesignState& from, const DesignState& to)
{
    if (!to.with_positions || !p.files.database.IsOpen())
        return;
    // Records the file no longer holds are not made up again.
    const size_t records =
        std::min(std::max(from.positions.size(), to.positions.size()) / kPositionBytes,
                 static_cast<size_t>(std::max<int64_t>(p.files.database.Records(), 0)));
    bool wrote = false;
    for (size_t n = 1; n <= records; ++n) {
        const std::string bytes = PositionOf(to.positions, n);
        if (bytes == PositionOf(from.positions, n))
            continue;
        WritePositionBytes(p, static_cast<int>(n), bytes);
        wrote = true;
    }
    if (wrote)
        RefreshFieldTable(p); // the table's copies follow; the map is set from the step
}

// `act` with every field record it writes as one change. The recovery file is written
// after the records and before the change ends, so a kill anywhere leaves a recovery that
// agrees with the records, whichever of the two states they are found in.
void AsOneChange(Program& p, const std::function<void()>& act)
{
    FieldChange change(p);
    act();
    if (change.Wrote())
        KeepRecovery(p, false);
    change.Commit();
}

void UndoOrRedo(Program& p, bool undo)
{
    History& history = p.changes.history;
    if ((undo ? history.UndoSteps() : history.RedoSteps()) == 0) {
        p.console.Beep();
        return;
    }
    const DesignState current =
        Snapshot(p, undo ? history.UndoNeedsPositions() : history.RedoNeedsPositions());
    DesignState target = current;
    undo ? history.Undo(target) : history.Redo(target);
    try {
        AsOneChange(p, [&] {
            WritePositions(p, current, target);
            p.design = target.design;
        });
    } catch (const FileError&) {
        p.design = current.design; // the records went back: so does the design
        undo ? history.Redo(target) : history.Undo(target); // the step stays to be tried again
        NoteUnsavedChange(p);
        throw;
    }
    p.editor.row = target.row;
    p.editor.col = target.col;
    RedrawDesign(p);
    NoteUnsavedChange(p);
}

} // namespace

DesignState Snapshot(Program& p, bool with_positions)
{
    DesignState state;
    state.design = p.design;
    state.row = p.editor.row;
    state.col = p.editor.col;
    state.with_positions = with_positions;
    if (with_positions && p.files.database.IsOpen()) {
        try {
            const int64_t records = p.files.database.Records();
            state.positions.reserve(static_cast<size_t>(records) * kPositionBytes);
            for (int64_t n = 1; n <= records; ++n)
                state.positions += p.files.database.Read(n).substr(kPositionOffset, kPositionBytes);
        } catch (const FileError&) {
            // An unreadable field file must not stop the key: its step keeps the design only.
            state.positions.clear();
            state.with_positions = false;
        }
    }
    return state;
}

void UndoChange(Program& p) { UndoOrRedo(p, true); }

void RedoChange(Program& p) { UndoOrRedo(p, false); }

void TrackKey(Program& p, Key key, const std::function<void()>& act)
{
    History& history = p.changes.history;
    const bool typing = IsTyping(p, key);
    if (!typing)
        history.Interrupt();
    const int loads = p.changes.loads;
    const DesignState before = Snapshot(p, KeyMayWriteRecords(p, key));
    try {
        AsOneChange(p, act);
    } catch (const FileError&) {
        // All or nothing: the records have been put back, and the design and map go back
        // with them (unless a screen file of another database was read: that stands).
        if (p.changes.loads == loads) {
            p.editor.row = before.row;
            p.editor.col = before.col;
            if (!(p.design == before.design)) {
                p.design = before.design;
                RedrawDesign(p);
                NoteUnsavedChange(p);
            }
        }
        throw;
    }
    if (p.changes.loads != loads)
        return; // a screen file of another database was read: its history starts there
    if (history.Record(before, Snapshot(p, before.with_positions), typing))
        NoteUnsavedChange(p);
}

void StartHistory(Program& p)
{
    p.changes.history.Clear();
    p.changes.saved = Design{};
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
