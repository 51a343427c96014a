// Placeholders that move take their field-map cells and their field records along.
#include "editor/line_edit.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "editor/field_placement.h"
#include "editor/field_positions.h"
#include "editor/surface_view.h"
#include "fieldedit/two_field_dialog.h"
#include "ui/msg_line.h"
#include "ui/notice_box.h"

namespace zorbix {
namespace {

constexpr int kMaxReplacements = 80; // per line: a replacement holding the find text ends here

// Field n's place when its map cells are one run on one row, as wide as its map width (cut at
// column 80), over as many blocks as its placeholder width.
std::optional<FieldPosition> WholePlaceholder(const Design& design, const FieldRecord& record,
                                              int16_t n)
{
    std::optional<FieldPosition> place;
    int cells = 0;
    for (int row = 1; row <= kDesignRows; ++row)
        for (int col = 1; col <= kDesignCols; ++col)
            if (design.FieldAt(row, col) == n) {
                if (!place)
                    place = FieldPosition{n, row, col};
                ++cells;
            }
    if (!place)
        return std::nullopt;
    const int row = place->row, col = place->col;
    const int map_last = std::min(col + record.MapWidth() - 1, kDesignCols);
    const int last = std::min(col + record.PlaceholderWidth() - 1, kDesignCols);
    if (cells != map_last - col + 1)
        return std::nullopt;
    for (int c = col; c <= std::max(last, map_last); ++c)
        if ((c <= map_last && design.FieldAt(row, c) != n) ||
            (c <= last && design.At(row, c) != kFullBlock))
            return std::nullopt;
    return place;
}

bool HasCells(const Design& design, int16_t n)
{
    for (int row = 1; row <= kDesignRows; ++row)
        for (int col = 1; col <= kDesignCols; ++col)
            if (design.FieldAt(row, col) == n)
                return true;
    return false;
}

enum class Refusal { Bell, Notice }; // how a change that would join a block is refused

// Runs `change` on the design and its field map, then brings the records along. A placeholder
// that was whole before and still is gets the place the map now gives it; one the change
// cut, split, overwrote or pushed off the design is taken off as F4 takes it off (its blocks
// blank, its record "0 "). The records are written as one change; when that fails, the
// design is put back with them. Placeholders that were broken before are left to the
// position pass, as they always were, but one whose map cells all left the design comes off.
void KeepingPlacement(Program& p, const std::function<void()>& change,
                      Refusal refusal = Refusal::Notice)
{
    const Design before = p.design;
    const std::vector<NumberedRecord> fields = NumberedFields(p.files.database);
    const std::vector<Finding> problems = PlacementProblems(before, fields);
    const size_t joined = JoinedFields(before).size();
    change();
    // A plain block pulled or put against a placeholder's end would read as part of it in
    // the screen file: the change is not made.
    if (const std::vector<int16_t> now = JoinedFields(p.design); now.size() > joined) {
        p.design = before;
        if (refusal == Refusal::Bell) {
            p.console.Beep();
            return;
        }
        const auto it = std::find_if(fields.begin(), fields.end(), [&](const NumberedRecord& f) {
            return f.number == now.front();
        });
        p.console.ShowCursor(false);
        NoticeBox(p.console,
                  std::string(kJoinedNotice) +
                      (it == fields.end() ? std::string("a field") : Stripped(it->record.Name())));
        return;
    }
    std::vector<FieldPosition> moves;
    for (const NumberedRecord& f : fields) {
        const auto n = static_cast<int16_t>(f.number);
        if (f.record.RowPos() == 0)
            continue;
        if (!PlacementSound(problems, n)) {
            // A broken one is left to the position pass, unless it left the design.
            if (HasCells(before, n) && !HasCells(p.design, n))
                moves.push_back({n, 0, 0});
            continue;
        }
        const std::optional<FieldPosition> now = WholePlaceholder(p.design, f.record, n);
        if (!now)
            TakeOffDesign(p.design, n);
        const FieldPosition place = now.value_or(FieldPosition{n, 0, 0});
        if (place.row != f.record.RowPos() || place.col != f.record.ColPos())
            moves.push_back(place);
    }
    try {
        RecordChange writes(p);
        WriteFieldPositions(p, moves);
        RecordFieldPositions(p);
        writes.Commit();
    } catch (const FileError&) {
        p.design = before;
        RedrawDesign(p);
        throw;
    }
    RedrawDesign(p);
}

// The character at (row, col) goes and the rest of the row moves left, its map with it. A
// placeholder cut at column 80 gets its next cell there as it moves left.
void PullLeft(Program& p, int row, int col)
{
    const int16_t last = p.design.FieldAt(row, kDesignCols);
    const bool through_last = p.design.FieldAt(row, col) == last;
    p.design.DeleteAt(row, col);
    p.design.ShiftMapLeft(row, col);
    if (last == 0 || through_last || p.design.FieldAt(row, kDesignCols - 1) != last)
        return;
    int first = kDesignCols - 1;
    while (first > 1 && p.design.FieldAt(row, first - 1) == last)
        --first;
    const FieldRecord record(p.files.database.Read(last));
    if (first + record.PlaceholderWidth() - 1 >= kDesignCols &&
        first + record.MapWidth() - 1 >= kDesignCols) {
        p.design.Put(row, kDesignCols, kFullBlock);
        p.design.Map().At(row, kDesignCols) = last;
    }
}

} // namespace

void CopyAboveLine(Program& p)
{
    Surface& e = p.editor;
    if (e.row == 1)
        return; // no line above: row 1 and the cursor stay as they are, nothing is lost
    const int r = e.row;
    KeepingPlacement(p, [&] {
        // The copied blocks are plain text; the fields the copy overwrites come off.
        p.design.SetLine(r, p.design.Line(r - 1));
        p.design.Map().Clear(r, 1, r, kDesignCols);
    });
    ++e.row; // row 26 is wrapped to 1 by the editor loop
}

void CenterLine(Program& p)
{
    const int r = p.editor.row;
    std::string text(p.design.Line(r));
    const int lead = static_cast<int>(
        text.find_first_not_of(' ') == std::string::npos ? 0 : text.find_first_not_of(' '));
    trim(text);
    const int k = text.empty() ? 0 : Half(kDesignCols - static_cast<int>(text.size()));
    KeepingPlacement(p, [&] {
        p.design.SetLine(r, std::string(static_cast<size_t>(k), ' ') + text);
        // The map follows the text: no placeholder cell can fall off, the text fits the row.
        for (int shift = k - lead; shift > 0; --shift)
            p.design.ShiftMapRight(r, 1);
        for (int shift = lead - k; shift > 0; --shift)
            p.design.ShiftMapLeft(r, 1);
    });
}

void InsertBlankLine(Program& p)
{
    const int r = p.editor.row;
    KeepingPlacement(p, [&] { p.design.InsertLine(r); }); // fields on row 25 drop off
}

void DeleteLine(Program& p)
{
    // The fields on the row go with it, as by F4: a record keeping the old row would claim
    // the place of the field that moves up into it.
    const int r = p.editor.row;
    KeepingPlacement(p, [&] { p.design.DeleteLine(r); });
}

void InsertColumn(Program& p)
{
    const int c = p.editor.col;
    KeepingPlacement(p, [&] {
        for (int t = 1; t <= kDesignRows; ++t) {
            // Inside a placeholder the blank goes before its first cell: it moves whole.
            int at = c;
            if (const int16_t n = p.design.FieldAt(t, c); n != 0)
                while (at > 1 && p.design.FieldAt(t, at - 1) == n)
                    --at;
            p.design.InsertAt(t, at, ' ');
            p.design.ShiftMapRight(t, at);
        }
    });
}

void DeleteColumn(Program& p)
{
    const int c = p.editor.col;
    KeepingPlacement(
        p,
        [&] {
            for (int t = 1; t <= kDesignRows; ++t)
                PullLeft(p, t, c);
        },
        Refusal::Notice);
}

void InsertInRow(Program& p, int row, int col, uint8_t ch)
{
    KeepingPlacement(
        p,
        [&] {
            p.design.InsertAt(row, col, ch);
            p.design.ShiftMapRight(row, col);
        },
        Refusal::Bell);
}

void DeleteInRow(Program& p, int row, int col)
{
    KeepingPlacement(
        p, [&] { PullLeft(p, row, col); }, Refusal::Bell);
}

void FindAndReplace(Program& p)
{
    p.console.ShowCursor(false);
    const TwoTexts answer = TwoFieldDialog(p.console, {"Find...", "and replace it with...", "", ""},
                                           {std::string(8, ' '), std::string(8, ' ')}, 8, 8);
    std::string find = answer.first, replacement = answer.second;
    trim(find);
    trim(replacement);
    if (find.empty())
        return; // nothing to find: blanks padded to a find text would be replaced instead
    const size_t length = std::max(find.size(), replacement.size());
    find.resize(length, ' ');
    replacement.resize(length, ' ');
    // Placeholder blocks it writes over come off with their fields.
    KeepingPlacement(p, [&] {
        for (int t = 1; t <= kDesignRows; ++t) {
            std::string line(p.design.Line(t));
            size_t at = line.find(find);
            for (int count = 0; count < kMaxReplacements && at != std::string::npos; ++count) {
                line.replace(at, length, replacement); // the padded find text is as long
                at = line.find(find);                  // again from the start of the line
            }
            p.design.SetLine(t, line);
        }
    });
}

void EraseDesign(Program& p)
{
    ClearDesign(p); // the field records keep their positions
    RedrawDesign(p);
}

} // namespace zorbix
