#include "editor/commands.h"

// Not built yet: these commands do nothing and return to the editor.
namespace zorbix {

void StartDraw(Program&, int) {}
void CompleteFigure(Program& p) { p.editor.draw_mode = false; }
void ChooseCharacter(Program&) {}

} // namespace zorbix
