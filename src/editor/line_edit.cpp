// Placeholders that move take their field-map cells and their field records along.
#include "editor/line_edit.h"

#include <algorithm>

#include "editor/edit_screen.h"
#include "editor/field_positions.h"
#include "fieldedit/two_field_dialog.h"
#include "ui/msg_line.h"

namespace zorbix {
namespace {

constexpr int kMaxReplacements = 80; // per line: a replacement holding the find text ends here

} // namespace

void CopyAboveLine(Program& p)
{
    EditorState& e = p.editor;
    if (e.row == 1)
        return; // no line above: row 1 and the cursor stay as they are, nothing is lost
    p.design.SetLine(e.row, p.design.Line(e.row - 1));
    RedrawLine(p, e.row);
    ++e.row; // row 26 is wrapped to 1 by the editor loop
}

void CenterLine(Program& p)
{
    std::string text(p.design.Line(p.editor.row));
    trim(text);
    const int k = Half(kDesignCols - static_cast<int>(text.size()));
    p.design.SetLine(p.editor.row, std::string(static_cast<size_t>(k), ' ') + text);
    RedrawLine(p, p.editor.row);
}

void InsertBlankLine(Program& p)
{
    const int r = p.editor.row;
    p.design.InsertLine(r);
    for (int t = kDesignRows; t >= r; --t)
        RedrawLine(p, t);
    RecordFieldPositions(p);
}

void DeleteLine(Program& p)
{
    const int r = p.editor.row;
    // The fields on the row go with it, as by F4: a record keeping the old row would claim
    // the place of the field that moves up into it.
    std::vector<FieldPosition> removed;
    for (int col = 1; col <= kDesignCols; ++col) {
        const int16_t n = p.design.FieldAt(r, col);
        if (n != 0 &&
            std::find(removed.begin(), removed.end(), FieldPosition{n, 0, 0}) == removed.end())
            removed.push_back({n, 0, 0});
    }
    WriteFieldPositions(p, removed);
    p.design.DeleteLine(r);
    for (int t = r; t <= kDesignRows; ++t)
        RedrawLine(p, t);
    RecordFieldPositions(p);
}

void InsertColumn(Program& p)
{
    const int c = p.editor.col;
    p.design.InsertColumn(c);
    RedrawDesign(p);
    for (int t = 1; t <= kDesignRows; ++t) {
        if (!p.design.HasPlaceholder(t))
            continue;
        p.design.ShiftMapRight(t, c);
        RecordFieldPositions(p); // per row: the pass reloads the map the next row shifts
    }
}

void DeleteColumn(Program& p)
{
    const int c = p.editor.col;
    p.design.DeleteColumn(c);
    RedrawDesign(p);
    for (int t = 1; t <= kDesignRows; ++t) {
        if (!p.design.HasPlaceholder(t))
            continue;
        // Column 80 is left empty: carrying column c's field round to it would make the
        // position pass move that field's record to column 80.
        p.design.ShiftMapLeft(t, c);
        RecordFieldPositions(p);
    }
    p.design.Map().Clear(1, kDesignCols, kDesignRows, kDesignCols);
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
    for (int t = 1; t <= kDesignRows; ++t) {
        std::string line(p.design.Line(t));
        size_t at = line.find(find);
        for (int count = 0; count < kMaxReplacements && at != std::string::npos; ++count) {
            line.replace(at, length, replacement); // the padded find text is as long
            at = line.find(find);                  // again from the start of the line
        }
        p.design.SetLine(t, line);
        RedrawLine(p, t);
    }
}

void EraseDesign(Program& p)
{
    ClearDesign(p); // the field records keep their positions
    RedrawDesign(p);
}

} // namespace zorbix
