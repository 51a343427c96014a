// The mouse on the design surface.
#pragma once

#include "editor/program.h"
#include "video/mouse.h"

namespace zorbix {

// A left click on rows 1-24 puts the cursor there, as the arrows would get it there (in draw
// mode a line moves only along its direction); in draw mode a double click then completes
// the figure, as Enter. Everything else does nothing.
void MouseOnDesign(Program& p, const Mouse& mouse);

} // namespace zorbix
