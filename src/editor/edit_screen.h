// The design surface's key loop and what it shows: the design lines and the status line.
#pragma once

#include <functional>
#include <string>

#include "editor/program.h"
#include "editor/surface_view.h"
#include "video/mouse.h"

namespace zorbix {

// Hands the design surface's own keys down to the keyboard: from then on no other reader
// gets them as they are.
void TakeSurfaceKeys(Keyboard& keyboard);
// Shows a blank design and runs its key loop until "Change Progran" or "To DOS".
EditorEnd EditScreen(Program& p);
// Does what `key` does on the design surface. A file error in its work (a command's, a
// field record's) is shown in a notice, and the design stays as the work left it.
void HandleKey(Program& p, Key key);
// The same for a mouse report.
void HandleMouse(Program& p, const Mouse& mouse);
// Runs `work` as the key loop runs a key's work: a file error in it is shown in a notice.
void ShowingFileErrors(Session& p, const std::function<void()>& work);

} // namespace zorbix
