// Esc's help box and F1's two-level command menu.
#pragma once

#include "editor/program.h"

namespace zorbix {

void ShowHelpBox(Program& p);
// The main menu, then a group's submenu (Esc there: the main menu again), then its command.
void CommandMenu(Program& p);

} // namespace zorbix
