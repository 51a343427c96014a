#include "editor/surface_keys.h"

#include "editor/command_menu.h"
#include "editor/draw.h"
#include "editor/edit_screen.h"
#include "editor/field_keys.h"
#include "editor/field_positions.h"
#include "editor/try_form.h"

namespace zorbix {
namespace {

bool Printable(uint8_t code) { return (code >= 32 && code <= 126) || (code >= 174 && code <= 253); }

void TypeCharacter(Program& p, uint8_t ch)
{
    EditorState& e = p.editor;
    if (p.design.FieldAt(e.row, e.col) != 0)
        return; // a placeholder cell cannot be typed over
    if (!e.insert_mode) {
        p.design.Put(e.row, e.col, ch);
    } else {
        p.design.InsertAt(e.row, e.col, ch);
        if (p.design.HasPlaceholder(e.row)) {
            p.design.ShiftMapRight(e.row, e.col);
            RecordFieldPositions(p);
        }
    }
    RedrawLine(p, e.row);
    ++e.col;
}

// A typed character, F8's choice or F9: text keys wait while a figure is being drawn.
void TypeKey(Program& p, uint8_t code)
{
    if (!p.editor.draw_mode && Printable(code))
        TypeCharacter(p, code);
}

// Text keys other than Enter are ignored while a figure is being drawn.
template <KeyHandler handler> void TextKey(Program& p)
{
    if (!p.editor.draw_mode)
        handler(p);
}

void ShowHelp(Program& p)
{
    p.console.ShowCursor(false);
    ShowHelpBox(p);
}

void OpenCommandMenu(Program& p)
{
    p.console.ShowCursor(false);
    CommandMenu(p);
}

void InsertFieldKey(Program& p)
{
    p.console.ShowCursor(false);
    InsertField(p);
}

void DisplayFieldKey(Program& p)
{
    if (p.editor.on_field)
        DisplayField(p);
}

void DeleteFieldKey(Program& p)
{
    if (p.editor.on_field)
        DeleteField(p);
}

void ChooseAndType(Program& p)
{
    p.console.ShowCursor(false);
    ChooseCharacter(p);
    TypeKey(p, p.editor.selected_char);
}

void TypeSelected(Program& p) { TypeKey(p, p.editor.selected_char); }

void ToggleInsert(Program& p) { p.editor.insert_mode = !p.editor.insert_mode; }

void DeleteCharacter(Program& p)
{
    EditorState& e = p.editor;
    if (p.design.FieldAt(e.row, e.col) != 0)
        return;
    p.design.DeleteAt(e.row, e.col);
    RedrawLine(p, e.row);
    if (p.design.HasPlaceholder(e.row)) {
        p.design.ShiftMapLeft(e.row, e.col);
        RecordFieldPositions(p);
    }
}

// One step of the cursor. While drawing, it moves only along the figures being drawn:
// across for a box or a horizontal line, up and down for a box or a vertical line.
template <int rows, int cols> void Step(Program& p)
{
    EditorState& e = p.editor;
    const bool along = rows == 0 ? e.draw_horizontal : e.draw_vertical;
    if (e.draw_mode && !e.draw_box && !along)
        return;
    e.row += rows;
    e.col += cols;
}

void EnterKey(Program& p)
{
    EditorState& e = p.editor;
    if (e.draw_mode) {
        CompleteFigure(p);
    } else {
        ++e.row;
        e.col = 1;
    }
}

// Blanks the character and moves left; the line keeps its length. A placeholder cell is
// not blanked: its field would keep a cell the design no longer shows.
void BlankLeft(Program& p)
{
    EditorState& e = p.editor;
    if (p.design.FieldAt(e.row, e.col) != 0)
        return;
    p.design.Put(e.row, e.col, ' ');
    RedrawLine(p, e.row);
    --e.col;
}

// Pulls the line left over the cursor as Del does: placeholders to the right move with
// their map cells and records; on a placeholder cell nothing happens.
void PullLeft(Program& p) { DeleteCharacter(p); }

void TabRight(Program& p) { p.editor.col += 8; }

constexpr KeyAction kSurfaceKeys[] = {
    {kEsc, ShowHelp},
    {kF1, OpenCommandMenu},
    {kF2, InsertFieldKey},
    {kF3, DisplayFieldKey},
    {kF4, DeleteFieldKey},
    {kF8, ChooseAndType},
    {kF9, TypeSelected},
    {kF10, TryForm},
    {kIns, ToggleInsert},
    {kDel, DeleteCharacter},
    {kLeft, Step<0, -1>},
    {kRight, Step<0, 1>},
    {kUp, Step<-1, 0>},
    {kDown, Step<1, 0>},
    {kEnter, EnterKey},
    {kBackspace, TextKey<BlankLeft>},
    {kCtrlBackspace, TextKey<PullLeft>},
    {kTab, TextKey<TabRight>},
};

} // namespace

void ActOnKey(Program& p, Key key)
{
    for (const KeyAction& action : kSurfaceKeys) {
        if (action.key == key) {
            action.handler(p);
            return;
        }
    }
    if (key.length == 1)
        TypeKey(p, key.code);
}

} // namespace zorbix
