// The design surface's key loop and what it shows: the design lines and the status line.
#pragma once

#include <functional>
#include <string>

#include "editor/program.h"
#include "video/mouse.h"

namespace zorbix {

constexpr int kDesignFg = 7, kDesignBg = 1; // white on blue

// Shows a blank design and runs its key loop until "Change Progran" or "To DOS".
EditorEnd EditScreen(Program& p);
// Blank design lines 1-25 and an empty field map for them.
void ClearDesign(Document& d);
// Does what `key` does on the design surface. A file error in its work (a command's, a
// field record's) is shown in a notice, and the design stays as the work left it.
void HandleKey(Program& p, Key key);
// The same for a mouse report.
void HandleMouse(Program& p, const Mouse& mouse);
// Runs `work` as the key loop runs a key's work: a file error in it is shown in a notice.
void ShowingFileErrors(Session& p, const std::function<void()>& work);
// Reads one key and keeps it as the editor's last key.
Key GetKey(Program& p);
// As GetKey, or a mouse report (which is not kept as a key).
Input GetInput(Program& p);
// Writes design line `row` to the screen in the design colours.
void RedrawLine(Program& p, int row);
// Writes design lines 1-25 to the screen.
void RedrawDesign(Program& p);

} // namespace zorbix
