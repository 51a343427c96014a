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
    Surface& e = p.editor;
    // a line moves only along its direction, as with the arrows
    if (!e.drawing.Any() || e.drawing.Has(FigureKind::Box) || e.drawing.Has(FigureKind::HorizontalLine))
        e.col = mouse.col;
    if (!e.drawing.Any() || e.drawing.Has(FigureKind::Box) || e.drawing.Has(FigureKind::VerticalLine))
        e.row = mouse.row;
    if (e.drawing.Any() && mouse.double_click)
        CompleteFigure(p);
}

} // namespace zorbix
