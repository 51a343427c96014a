// The block keys of the design surface: marking with Shift and the arrows, Ctrl-B or a drag,
// and copy, cut, paste and clear, with the field records in step.
#pragma once

#include <optional>
#include <string>

#include "editor/program.h"
#include "video/mouse.h"

namespace zorbix {

// Whether `key` is a block key just now; any other key ends the marking before it acts.
bool IsBlockKey(const Program& p, Key key);
// Does what block key `key` does; false when it is none.
bool BlockKey(Program& p, Key key);
// The marking ends, the block unchanged.
void EndMarking(Program& p);
// The block being marked, widened to whole placeholders; nullopt when none is.
std::optional<BlockRect> MarkedBlock(const Program& p);
// A left-button drag marks from where the button went down; a press ends a marking.
// Returns whether the report was a drag it took.
bool BlockMouse(Program& p, const Mouse& mouse);
// The marked block in reverse colours, and the rows of the one shown before as the design.
void ShowBlock(Program& p);
// "ROWSxCOLS" of the marked block, "" when none.
std::string BlockSizeText(const Program& p);

} // namespace zorbix
