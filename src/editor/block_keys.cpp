#include "editor/block_keys.h"

#include <algorithm>
#include <vector>

#include "editor/field_placement.h"
#include "editor/field_positions.h"
#include "editor/program_database.h"
#include "editor/surface_view.h"
#include "formats/text.h"
#include "ui/msg_box.h"
#include "ui/notice_box.h"
#include "video/cells.h"

namespace zorbix {
namespace {

constexpr const char* kMovedNotCopied =
    "Fields are moved, not copied: a placeholder that cannot move whole pastes as blanks";

// The cursor one step along `key`, kept on rows 1-24 and columns 1-80: a block does not wrap.
void Stretch(Surface& e, Key key)
{
    if (key == kShiftUp || key == kUp)
        --e.row;
    else if (key == kShiftDown || key == kDown)
        ++e.row;
    else if (key == kShiftLeft || key == kLeft)
        --e.col;
    else if (key == kShiftRight || key == kRight)
        ++e.col;
    e.row = std::clamp(e.row, 1, kBlockRows);
    e.col = std::clamp(e.col, 1, kDesignCols);
}

void BeginMarking(Surface& e, bool arrows_stretch)
{
    e.row = std::min(e.row, kBlockRows);
    e.marking = {true, e.row, e.col, arrows_stretch, e.marking.button_on_surface};
}

void ToTerminalClipboard(Keyboard& keyboard, const Clip& clip)
{
    keyboard.SendToClipboard(ClipText(clip));
}

std::vector<FieldPosition> TakenOff(const std::vector<int16_t>& fields)
{
    // Row 0, column 0 records a field as off the design, the same pair FirstCellOf gives for a
    // field it does not find.
    std::vector<FieldPosition> positions;
    for (int16_t n : fields)
        positions.push_back({n, 0, 0});
    return positions;
}

void Copy(Program& p, const BlockRect& block)
{
    Surface& e = p.editor;
    e.clip = ClipOf(p.design, block, false);
    ToTerminalClipboard(p.console.keyboard, p.editor.clip);
    if (!FieldsTouching(p.design, block).empty()) {
        p.console.ShowCursor(false);
        NoticeBox(p.console, kMovedNotCopied);
    }
}

// The block's cells blank; the fields it held leave the design as with F4, unless a cut
// carries them in the clipboard to their next place.
void Blank(Program& p, const BlockRect& block)
{
    // Collected before BlankRect, which clears the map cells they are read from.
    const std::vector<int16_t> fields = FieldsTouching(p.design, block);
    WriteFieldPositions(p, TakenOff(fields)); // first: a failed write changes nothing
    BlankRect(p.design, block);
    for (int row = block.top; row <= block.bottom; ++row)
        RedrawLine(p, row);
}

void Cut(Program& p, const BlockRect& block)
{
    p.editor.clip = ClipOf(p.design, block, true);
    ToTerminalClipboard(p.console.keyboard, p.editor.clip);
    Blank(p, block);
}

std::string FieldNames(const RecordFile& database, const std::vector<int16_t>& fields)
{
    std::string names;
    for (int16_t n : fields) {
        if (!names.empty())
            names += ", ";
        names += Stripped(ReadFieldRecord(database, n).Name());
    }
    return names;
}

// Whether the fields under the paste may be taken off the design: asked when there are any.
bool MayTakeOff(Session& p, const std::vector<int16_t>& fields)
{
    if (fields.empty())
        return true;
    std::vector<std::string> lines = {"The paste covers fields not in the block:"};
    for (const std::string& line : WordWrap(FieldNames(p.files.database, fields), 60, 6))
        lines.push_back(line);
    lines.push_back("They will be taken off the design.");
    p.console.ShowCursor(false);
    return AskBox(p.console, lines, {.border = 2, .frame = {0, 7}, .text = {0, 7}},
                  Placement::Centre, "(Y/N)", "YyNn") == 'Y';
}

void Paste(Program& p)
{
    Surface& e = p.editor;
    if (e.clip.Empty() || e.row > kBlockRows)
        return; // nothing copied yet, or the cursor on row 25: nothing lands
    PastePlan plan = PlanPaste(p.design, e.clip, e.row, e.col);
    // A placeholder cut at column 80 when it was cut is whole only where it is cut the same
    // way: elsewhere it pastes as blanks, as one that would not land whole.
    std::erase_if(plan.placed, [&](int16_t n) {
        int cells = 0, col = 0;
        for (int i = 0; i < e.clip.rows; ++i)
            for (int j = 0; j < e.clip.cols; ++j)
                if (e.clip.FieldAt(i, j) == n) {
                    col = col == 0 ? plan.target.left + j : col;
                    ++cells;
                }
        const FieldRecord record = ReadFieldRecord(p.files.database, n);
        if (cells == std::min(col + record.MapWidth() - 1, kDesignCols) - col + 1)
            return false;
        plan.blanked_fields = true;
        // Still on the design under the target, it is now one the paste covers: it comes off.
        for (int row = plan.target.top; row <= plan.target.bottom; ++row)
            for (int c = plan.target.left; c <= plan.target.right; ++c)
                if (p.design.FieldAt(row, c) == n &&
                    std::find(plan.under.begin(), plan.under.end(), n) == plan.under.end())
                    plan.under.push_back(n);
        return true;
    });
    if (!MayTakeOff(p, plan.under))
        return;
    Design after = p.design;
    ApplyPaste(after, e.clip, plan);
    if (JoinedFields(after).size() > JoinedFields(p.design).size()) {
        p.console.Beep(); // a block against a placeholder's end would read as part of it
        return;
    }
    std::vector<FieldPosition> positions = TakenOff(plan.under);
    for (int16_t n : plan.placed) {
        const auto [row, col] = FirstCellOf(after, n);
        positions.push_back({n, row, col});
    }
    WriteFieldPositions(p, positions); // all or none; then the design follows
    p.design = after;
    RedrawDesign(p);
    if (plan.blanked_fields) {
        p.console.ShowCursor(false);
        NoticeBox(p.console, kMovedNotCopied);
    }
}

} // namespace

std::optional<BlockRect> MarkedBlock(const Surface& e, const Design& design)
{
    if (!e.marking.active)
        return std::nullopt;
    return Widened(design, RectBetween(e.marking.anchor_row, e.marking.anchor_col,
                                       std::min(e.row, kBlockRows), e.col));
}

void StartMarking(Surface& e, Key key)
{
    BeginMarking(e, key == kCtrlB);
    if (key != kCtrlB)
        Stretch(e, key);
}

void StretchMarking(Surface& e, Key key) { Stretch(e, key); }

namespace {

// The block being marked; the marking ends, as every block command ends it.
BlockRect Marked(Surface& e, const Design& design)
{
    const BlockRect block = *MarkedBlock(e, design);
    EndMarking(e);
    return block;
}

} // namespace

void CopyBlock(Program& p) { Copy(p, Marked(p.editor, p.design)); }

void CutBlock(Program& p) { Cut(p, Marked(p.editor, p.design)); }

void ClearBlock(Program& p) { Blank(p, Marked(p.editor, p.design)); }

void PasteBlock(Program& p) { Paste(p); }

void EndMarking(Surface& e) { e.marking.active = false; }

bool BlockMouse(Surface& e, const Mouse& mouse)
{
    if (mouse.action != Mouse::Action::Drag) {
        if (mouse.Press())
            EndMarking(e);
        if (mouse.LeftPress())
            e.marking.button_on_surface = mouse.Inside(1, 1, kBlockRows, kDesignCols);
        return false;
    }
    if (e.drawing.Any() || !e.marking.button_on_surface)
        return true; // a drag from the status line or beyond marks nothing
    if (!e.marking.active)
        BeginMarking(e, false); // from the cell the button went down on
    e.row = std::clamp(mouse.row, 1, kBlockRows);
    e.col = std::clamp(mouse.col, 1, kDesignCols);
    return true;
}

void ShowBlock(Program& p)
{
    Surface& e = p.editor;
    const std::optional<BlockRect> block = MarkedBlock(e, p.design);
    if (e.shown_block && e.shown_block != block)
        for (int row = e.shown_block->top; row <= e.shown_block->bottom; ++row)
            RedrawLine(p, row);
    e.shown_block = block;
    if (!block)
        return;
    for (int row = block->top; row <= block->bottom; ++row) {
        const std::string_view line = p.design.Line(row);
        pnc(p.screen(),
            std::string(line.substr(static_cast<size_t>(block->left - 1),
                                    static_cast<size_t>(block->Cols()))),
            row, block->left, kDesignBg, kDesignFg); // the design's colours reversed
    }
}

std::string BlockSizeText(const Surface& e, const Design& design)
{
    const std::optional<BlockRect> block = MarkedBlock(e, design);
    if (!block)
        return "";
    return std::to_string(block->Rows()) + "x" + std::to_string(block->Cols());
}

} // namespace zorbix
