#include "editor/surface_view.h"

#include <string>

#include "video/cells.h"

namespace zorbix {

void RedrawLine(Program& p, int row)
{
    pnc(p.screen(), std::string(p.design.Line(row)), row, 1, kDesignFg, kDesignBg);
}

void RedrawDesign(Program& p)
{
    for (int row = 1; row <= kDesignRows; ++row)
        RedrawLine(p, row);
}

void ClearDesign(Document& d) { d.design.Clear(); }

Key GetKey(Program& p)
{
    p.editor.key = p.console.ReadKey();
    return p.editor.key;
}

Input GetInput(Program& p)
{
    const Input input = p.console.ReadInput();
    if (!input.is_mouse)
        p.editor.key = input.key;
    return input;
}

} // namespace zorbix
