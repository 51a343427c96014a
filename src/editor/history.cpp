/*
 * Keeps undo and redo as steps that hold only what differed, in its older form. Record builds a
 * step from the states before and after a change and puts it on the undo stack. Move takes the
 * newest step of one stack, exchanges its contents with the state and puts it on the other, so the
 * same step then leads the opposite way. Lines, map rows and positions are packed as keyed entries
 * in byte strings, and bytes_ follows the size of both stacks.
 */
#include "editor/history.h"

#include <algorithm>
#include <utility>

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
    // The runs are built apart because their count goes out ahead of them. Six cells of field 3
    // become the bytes 6, 3, 0. Row, count and length take one byte each, so a map side must stay
    // under 256.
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
        // Runs longer than the row are cut at its end, while at still passes each entry, so the
        // next row is read from the right place.
        for (int k = 0; k < length && col < FieldMap::kCols; ++k)
            map.At(row, col++) = value;
    }
}

// A record's position bytes in `outside`, as 4 bytes (zero bytes when it is not named).
std::string PositionOf(const OutsideBytes& outside, int16_t record)
{
    const auto it = outside.positions.find(record);
    std::string bytes = it == outside.positions.end() ? "" : it->second.substr(0, kPositionBytes);
    bytes.resize(kPositionBytes, '\0');
    return bytes;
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

// The right side is evaluated first, so at has passed the two length bytes before the length is
// added: from 1, a length of 80 leads to 83.
void SkipLine(const std::string& blob, size_t& at) { at += TakeLittleEndian(blob, at, 2); }
// A run takes three bytes: a row of 4 runs moves at by 1 + 12.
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

// bytes_ is a running sum of this, so a step is subtracted before its contents change and added
// again after.
size_t History::Step::Bytes() const
{
    size_t bytes = sizeof(Step) + lines.capacity() + map.capacity() + positions.capacity();
    for (const auto& [name, content] : files)
        bytes += sizeof(content) + name.capacity() + (content ? content->capacity() : 0);
    return bytes + (saved ? sizeof(Design) : 0);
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
    // Only records named in before are compared, so a record written by the change must be named
    // there. One absent from after counts as zero bytes.
    for (const auto& [n, bytes] : before.outside.positions) {
        const std::string was = PositionOf(before.outside, n);
        if (was == PositionOf(after.outside, n))
            continue;
        PutLittleEndian(step.positions, static_cast<uint16_t>(n), 4);
        step.positions += was;
    }
    // A file that after does not name is kept in the step too; content without a value is a file
    // that did not exist.
    for (const auto& [name, content] : before.outside.files) {
        const auto now = after.outside.files.find(name);
        if (now == after.outside.files.end() || now->second != content)
            step.files.emplace(name, content);
    }
    if (!(before.saved == after.saved))
        step.saved = std::make_unique<Design>(before.saved);
    step.row = before.row;
    step.col = before.col;
    step.lines.shrink_to_fit();
    step.map.shrink_to_fit();
    step.positions.shrink_to_fit();
    return step;
}

OutsideBytes History::NextOutside(bool back) const
{
    OutsideBytes names;
    const std::deque<Step>& steps = back ? undo_ : redo_;
    if (steps.empty())
        return names;
    const Step& step = steps.back();
    for (size_t at = 0; at < step.positions.size(); at += kPositionBytes)
        names.positions.emplace(static_cast<int16_t>(TakeLittleEndian(step.positions, at, 4)), "");
    for (const auto& [name, content] : step.files)
        names.files.emplace(name, std::nullopt);
    return names;
}

// What the state holds now is copied out before the step's side goes in, entry by entry, so a
// second Swap on the result gives the first state back. state.outside must hold the present bytes
// of the records and files that NextOutside names: a record it lacks would enter the step as zero
// bytes, a file as one that does not exist.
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
        const auto n = static_cast<int16_t>(TakeLittleEndian(step.positions, at, 4));
        PutLittleEndian(positions, static_cast<uint16_t>(n), 4);
        positions += PositionOf(state.outside, n);
        state.outside.positions[n] = step.positions.substr(at, kPositionBytes);
        at += kPositionBytes;
    }
    for (auto& [name, content] : step.files)
        std::swap(content, state.outside.files[name]);
    if (step.saved)
        std::swap(*step.saved, state.saved);
    step.lines = std::move(lines);
    step.map = std::move(map);
    step.positions = std::move(positions);
    std::swap(step.row, state.row);
    std::swap(step.col, state.col);
}

// If a row went from a to ab and then to abc, the merged step keeps a, so one undo takes back
// both. Row and column of into also stay as they were.
void History::Merge(Step& into, const Step& later)
{
    MergeBlob(into.lines, later.lines, 1, SkipLine);
    MergeBlob(into.map, later.map, 1, SkipMapRow);
    MergeBlob(into.positions, later.positions, 4, SkipPosition);
    into.files.insert(later.files.begin(), later.files.end()); // the earlier side stays
    if (!into.saved && later.saved)
        into.saved = std::make_unique<Design>(*later.saved);
}

bool History::Record(const DesignState& before, const DesignState& after, bool typing)
{
    Step step = Difference(before, after);
    // A change without a difference leaves the redo steps and the open typing group alone.
    if (step.Empty())
        return false;
    for (const Step& s : redo_)
        bytes_ -= s.Bytes();
    redo_.clear();
    // Typing joins the last step only when the change recorded before was typing too, on the same
    // row; typing_row is 0 for other steps, and a Move closes the group.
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
    // The newest step stays even when it alone exceeds kMaxBytes. Record has emptied redo_ by now,
    // so the bytes counted are those of undo_.
    while (undo_.size() > 1 && (undo_.size() > kMaxSteps || bytes_ > kMaxBytes)) {
        bytes_ -= undo_.front().Bytes();
        undo_.pop_front();
    }
}

bool History::Move(std::deque<Step>& from, std::deque<Step>& to, DesignState& state)
{
    if (from.empty())
        return false;
    Step step = std::move(from.back());
    from.pop_back();
    bytes_ -= step.Bytes();
    Swap(step, state);
    bytes_ += step.Bytes();
    to.push_back(std::move(step));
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

} // namespace zorbix
