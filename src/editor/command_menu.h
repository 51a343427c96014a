// F1's two-level command menu.
#pragma once

#include <span>

#include "editor/program.h"

namespace zorbix {

// A command of an F1 group: its label and the function it runs. The hot-key digits come
// from the rows' places.
struct MenuCommand {
    const char* label;
    void (*run)(Program& p);
};

struct MenuGroup {
    const char* label;
    std::span<const MenuCommand> commands;
};

// The main menu's groups in their order, each with its commands.
std::span<const MenuGroup> CommandGroups();

// The main menu, then a group's submenu (Esc there: the main menu again), then its command.
void CommandMenu(Program& p);

} // namespace zorbix
