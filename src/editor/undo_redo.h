// Undo and redo on the design surface: each key of the editor a step of the history, its
// field records written back when the step is undone or done again.
#pragma once

#include <functional>

#include "editor/history.h"
#include "editor/program.h"
#include "video/key.h"

namespace zorbix {

// Around one key of the editor: runs `act`, and the key becomes a step when it changed the
// design, the field map or field positions. A FileError from `act` passes on after its
// change is kept.
void TrackKey(Program& p, Key key, const std::function<void()>& act);
// Ctrl-Z and Ctrl-Y: the last step undone, the last undone step done again; the bell when
// there is none.
void UndoChange(Program& p);
void RedoChange(Program& p);
// After a Save (or Default Screen's write) and after a screen file was read.
void NoteDesignSaved(Program& p);
// A screen file was read: the design as loaded is the saved one. Of another program
// database (`other`), it starts a new history; otherwise Ctrl-Z gives back the design before.
void NoteDesignLoaded(Program& p, bool other);
// The design, the saved design and the cursor; nothing outside the design.
DesignState Snapshot(const Document& d, const Surface& e);

} // namespace zorbix
