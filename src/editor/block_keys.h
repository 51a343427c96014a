// The block keys of the design surface: marking with Shift and the arrows, Ctrl-B or a drag,
// and copy, cut, paste and clear, with the field records in step.
#pragma once

#include <optional>
#include <string>

#include "editor/program.h"
#include "video/mouse.h"

namespace zorbix {

// Marking starts at the cursor: by Ctrl-B, after which the plain arrows stretch it too, or by
// Shift with an arrow, which stretches it one step at once.
void StartMarking(Surface& e, Key key);
// The cursor, the block's far corner, one step along the arrow `key`; a block does not wrap.
void StretchMarking(Surface& e, Key key);
// The marking ends, the block unchanged.
void EndMarking(Surface& e);
// The marked block into the clipboard; the marking ends.
void CopyBlock(Program& p);
// Copied, then blanked, its fields carried along in the clipboard.
void CutBlock(Program& p);
// Blanked; the fields it held leave the design as with F4.
void ClearBlock(Program& p);
// The clipboard at the cursor, its fields moved there; asks before taking fields off.
void PasteBlock(Program& p);
// The block being marked, widened to whole placeholders; nullopt when none is.
std::optional<BlockRect> MarkedBlock(const Surface& e, const Design& design);
// A left-button drag marks from where the button went down; a press ends a marking.
// Returns whether the report was a drag it took.
bool BlockMouse(Surface& e, const Mouse& mouse);
// The marked block in reverse colours, and the rows of the one shown before as the design.
void ShowBlock(Program& p);
// "ROWSxCOLS" of the marked block, "" when none.
std::string BlockSizeText(const Surface& e, const Design& design);

} // namespace zorbix
