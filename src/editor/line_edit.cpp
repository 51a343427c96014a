// The Edit menu: copying, centring, inserting and deleting lines and columns, find and
// replace, and clearing the design. Placeholders that move take their field-map cells and
// their field records along.
#include "editor/commands.h"

#include <algorithm>

#include "fieldedit/two_field_dialog.h"
#include "ui/msg_line.h"

namespace zorbix {
namespace {

constexpr int kRows = 25, kCols = 80;
constexpr int kMaxReplacements = 80; // per line: a replacement holding the find text ends here

const std::string kBlankLine(kCols, ' ');

bool HasPlaceholder(const std::string& line) { return line.find('\xDB') != std::string::npos; }

// A design line of exactly 80 characters, whatever length it had.
std::string Full(const std::string& line)
{
    std::string full = line.substr(0, kCols);
    full.resize(kCols, ' ');
    return full;
}

void CopyAboveLine(Program& p)
{
    EditorState& e = p.editor;
    if (e.row == 1)
        return; // no line above: row 1 and the cursor stay as they are, nothing is lost
    p.design[e.row] = p.design[e.row - 1];
    RedrawLine(p, e.row);
    ++e.row; // row 26 is wrapped to 1 by the editor loop
}

void CenterLine(Program& p)
{
    std::string text = Full(p.design[p.editor.row]);
    trim(text);
    const int n = static_cast<int>(text.size());
    const int k = Half(kCols - n);
    p.design[p.editor.row] = std::string(static_cast<size_t>(k), ' ') + text +
                             std::string(static_cast<size_t>(kCols - k - n), ' ');
    RedrawLine(p, p.editor.row);
}

void InsertBlankLine(Program& p)
{
    const int r = p.editor.row;
    for (int t = kRows; t > r; --t)
        p.design[t] = p.design[t - 1];
    p.design[r] = kBlankLine;
    for (int t = kRows; t >= r; --t)
        RedrawLine(p, t);
    for (int t = kRows; t > r; --t)
        for (int col = 1; col <= kCols; ++col)
            p.field_map.At(t, col) = p.field_map.At(t - 1, col);
    p.field_map.Clear(r, 1, r, kCols);
    RecordFieldPositions(p);
}

void DeleteLine(Program& p)
{
    const int r = p.editor.row;
    for (int t = r; t < kRows; ++t)
        p.design[t] = p.design[t + 1];
    p.design[kRows] = kBlankLine;
    for (int t = r; t <= kRows; ++t)
        RedrawLine(p, t);
    for (int t = r; t < kRows; ++t)
        for (int col = 1; col <= kCols; ++col)
            p.field_map.At(t, col) = p.field_map.At(t + 1, col);
    p.field_map.Clear(kRows, 1, kRows, kCols);
    RecordFieldPositions(p);
}

void InsertColumn(Program& p)
{
    const int c = p.editor.col;
    for (int t = 1; t <= kRows; ++t) {
        std::string line = Full(p.design[t]);
        line.insert(static_cast<size_t>(c - 1), 1, ' ');
        p.design[t] = line.substr(0, kCols);
        RedrawLine(p, t);
    }
    for (int t = 1; t <= kRows; ++t) {
        if (!HasPlaceholder(p.design[t]))
            continue;
        for (int col = kCols; col > c; --col)
            p.field_map.At(t, col) = p.field_map.At(t, col - 1);
        p.field_map.At(t, c) = 0;
        RecordFieldPositions(p); // per row: the pass reloads the map the next row shifts
    }
}

void DeleteColumn(Program& p)
{
    const int c = p.editor.col;
    for (int t = 1; t <= kRows; ++t) {
        std::string line = Full(p.design[t]);
        line.erase(static_cast<size_t>(c - 1), 1);
        p.design[t] = line + ' ';
        RedrawLine(p, t);
    }
    for (int t = 1; t <= kRows; ++t) {
        if (!HasPlaceholder(p.design[t]))
            continue;
        for (int col = c; col < kCols; ++col)
            p.field_map.At(t, col) = p.field_map.At(t, col + 1);
        // Column 80 is left empty: carrying column c's field round to it would make the
        // position pass move that field's record to column 80.
        p.field_map.At(t, kCols) = 0;
        RecordFieldPositions(p);
    }
    p.field_map.Clear(1, kCols, kRows, kCols);
}

void FindAndReplace(Program& p)
{
    p.console.ShowCursor(false);
    p.dg[1] = "Find...";
    p.dg[2] = "and replace it with...";
    p.dg[3].clear();
    p.dg[4].clear();
    std::string find(8, ' '), replacement(8, ' ');
    TwoFieldDialog(p.console, p.dg, find, 8, replacement, 8);
    trim(find);
    trim(replacement);
    if (find.empty())
        return; // nothing to find: blanks padded to a find text would be replaced instead
    const size_t length = std::max(find.size(), replacement.size());
    find.resize(length, ' ');
    replacement.resize(length, ' ');
    for (int t = 1; t <= kRows; ++t) {
        std::string& line = p.design[t];
        size_t at = line.find(find);
        for (int count = 0; count < kMaxReplacements && at != std::string::npos; ++count) {
            line.replace(at, length, replacement); // the padded find text is as long
            at = line.find(find);                  // again from the start of the line
        }
        RedrawLine(p, t);
    }
}

void Clear(Program& p)
{
    ClearDesign(p); // the field records keep their positions
    for (int t = 1; t <= kRows; ++t)
        RedrawLine(p, t);
}

} // namespace

void EditCommand(Program& p, int command)
{
    switch (command) {
    case 1: CopyAboveLine(p); break;
    case 2: CenterLine(p); break;
    case 3: InsertBlankLine(p); break;
    case 4: DeleteLine(p); break;
    case 5: InsertColumn(p); break;
    case 6: DeleteColumn(p); break;
    case 7: FindAndReplace(p); break;
    case 8: Clear(p); break;
    default: break; // not an Edit command
    }
}

} // namespace zorbix
