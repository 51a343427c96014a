/*
 * Copies design lines to the screen, each to the row of its own number from column 1, and stores
 * the keys it reads in the surface.
 */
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

Key GetKey(Console& console, Surface& surface)
{
    surface.key = console.ReadKey();
    return surface.key;
}

Input GetInput(Console& console, Surface& surface)
{
    const Input input = console.ReadInput();
    // After a mouse report, surface.key still holds the key read before it.
    if (!input.is_mouse)
        surface.key = input.key;
    return input;
}

} // namespace zorbix
