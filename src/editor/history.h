// Undo and redo on the design surface. A step holds only what one change altered (design
// lines, field-map rows, the Row Pos and Col Pos bytes of the field records it wrote, the
// files it wrote) as the other side of the change had it: undoing swaps them in, and the
// step then holds what redo needs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/design.h"
#include "formats/field_record.h"
#include "formats/recovery_file.h"
#include "platform/journal.h"
#include "platform/record_file.h"

namespace zorbix {

// Row Pos and Col Pos, side by side in a field record: the bytes undo and recovery keep.
inline constexpr auto kPositionOffset = static_cast<size_t>(kRowPos.offset);
inline constexpr auto kPositionBytes = static_cast<size_t>(kRowPos.width + kColPos.width);

// What a change wrote outside the design: the Row Pos and Col Pos bytes (77-80) of field
// records and whole files (none: no file of that name), each as one side of the change had it.
struct OutsideBytes {
    std::map<int16_t, std::string> positions;
    std::map<std::string, std::optional<std::string>> files;
    bool operator==(const OutsideBytes&) const = default;
};

// What a change may alter.
struct DesignState {
    Design design; // the lines and the field map
    Design saved;  // the design as last saved or loaded
    OutsideBytes outside;
    int row = 1, col = 1; // the cursor, given back with the step
};

class History {
  public:
    static constexpr size_t kMaxSteps = 1000;
    static constexpr size_t kMaxBytes = size_t{12} << 20; // also a bound for huge steps

    // The change from `before` to `after`, if they differ. `before.outside` holds what the
    // change wrote as it was before its first write, `after.outside` the same names as they
    // are now. Typing joins the step of the typing just before it when it is on the same row
    // and no other key came between. Returns whether anything differed (the saved design
    // alone is no change).
    bool Record(const DesignState& before, const DesignState& after, bool typing);
    // A key that is not typing: the next typing starts a step of its own.
    void Interrupt() { typing_open_ = false; }
    // What the next undo (`back`) or redo rewrites outside the design, its bytes empty: the
    // state given to Undo or Redo must hold these names with their bytes as they are now.
    OutsideBytes NextOutside(bool back) const;
    // Turns `state` (the current one) into the state before the last step / after the last
    // undone step; false when there is none.
    bool Undo(DesignState& state) { return Move(undo_, redo_, state); }
    bool Redo(DesignState& state) { return Move(redo_, undo_, state); }
    void Clear();
    size_t UndoSteps() const { return undo_.size(); }
    size_t RedoSteps() const { return redo_.size(); }
    size_t Bytes() const { return bytes_; }

  private:
    struct Step {
        std::string lines;     // per row: row, length (2 bytes), the line
        std::string map;       // per row: row, run count, runs of (count, value as 2 bytes)
        std::string positions; // per record: number (4 bytes), its 4 position bytes
        std::map<std::string, std::optional<std::string>> files;
        std::unique_ptr<Design> saved; // when the change saved the design
        int row = 1, col = 1;
        int typing_row = 0; // the row typed on, 0 when the step is not typing
        size_t Bytes() const;
        bool Empty() const
        {
            return lines.empty() && map.empty() && positions.empty() && files.empty();
        }
    };
    static Step Difference(const DesignState& before, const DesignState& after);
    static void Swap(Step& step, DesignState& state);
    static void Merge(Step& into, const Step& later);
    // The last step of `from` swapped into `state` and put on `to`.
    bool Move(std::deque<Step>& from, std::deque<Step>& to, DesignState& state);
    void Trim();

    std::deque<Step> undo_;
    std::deque<Step> redo_;
    size_t bytes_ = 0;
    bool typing_open_ = false;
};

// Unsaved work kept for the next start.
struct RecoveryState {
    std::string folder; // the state folder; "" keeps nothing
    bool off = false;   // the state folder was refused: nothing is kept this run
    bool due = false;   // a change not yet in the recovery file
    int64_t first_change_ms = 0, last_change_ms = 0;
    bool told = false; // a failed write was told; the next change tries again quietly
    // The recovery file this run keeps its work in, whose lock it holds: one per working
    // folder and database, and one more for each other program on the same design.
    std::string slot, slot_for;
    int lock_fd = -1;
    bool has_lines = false; // the recovered design the editor starts with
    std::array<std::string, 26> lines;
    bool with_positions = false;
    std::vector<RecoveredPosition> positions;
};

// The field file as this program last read it (the field table's load) or wrote it, with
// the stamp of that read: a record not found as it is here was changed by another program.
struct KnownRecords {
    FileStamp stamp;
    // Records 1, 2, ...: a hash of what the design rests on in each (8 bytes a record, not a
    // copy of the file: a database of 32,766 fields would hold 4.4 MB for it).
    std::vector<uint64_t> digests;
};

// The change of field records under way (RecordChange): its journal, made at the first write,
// and what the key being tracked wrote, as it was before its first write.
struct FieldWrites {
    std::unique_ptr<Journal> journal;
    int depth = 0;
    OutsideBytes before;
    KnownRecords known;
    std::map<int16_t, std::string> pending; // written in the change: known once it stands
};

// The design's changes as undo and recovery follow them, kept beside the design.
struct DesignChanges {
    History history;
    FieldWrites writes;
    Design saved;  // the design as last saved or loaded; blank at the start (lines count)
    int loads = 0; // screen files of another database read: each starts a new history
    RecoveryState recovery;
};

} // namespace zorbix
