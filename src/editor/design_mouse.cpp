// The mouse on the design surface: a left click puts the cursor on the cell, as the arrow keys
// would get it there; in draw mode a double click completes the figure, as Enter.
#include "editor/design_mouse.h"

#include "editor/draw.h"

namespace zorbix {

void MouseOnDesign(Program& p, const Mouse& mouse)
{
    if (!mouse.LeftPress())
        return;
    if (mouse.row < 1 || mouse.row > 24 || mouse.col < 1 || mouse.col > 80)
        return; // row 25 is the status line; beyond the surface there is nothing
    EditorState& e = p.editor;
    // a line moves only along its direction, as with the arrows
    if (!e.draw_mode || e.draw_box || e.draw_horizontal)
        e.col = mouse.col;
    if (!e.draw_mode || e.draw_box || e.draw_vertical)
        e.row = mouse.row;
    if (e.draw_mode && mouse.double_click)
        CompleteFigure(p);
}

} // namespace zorbix
