// Boxes and lines drawn with the cursor from an anchor, and the character choice of F8.
#pragma once

#include "editor/figure.h"
#include "editor/program.h"

namespace zorbix {

// Asks, then sets the kind's flag and the anchor at the cursor: draw mode is on.
void StartDraw(Program& p, FigureKind kind);
// Enter in draw mode: every figure whose flag is set, each in a style the user picks.
void CompleteFigure(Program& p);
// F8: the selected character becomes the one picked from codes 174-243.
void ChooseCharacter(Program& p);

} // namespace zorbix
