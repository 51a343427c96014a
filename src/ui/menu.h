// The menu bar on a screen row and the framed pop-up menu.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "ui/box.h"
#include "video/console.h"

namespace zorbix {

// How a menu looks: its colours and its hot keys' colour, which is also the background of
// the highlighted item.
struct MenuLook {
    Colors colors{};
    int hot = 4;
};

// Writes `menu` at (row, col); each capital letter starts an item and is its hot key.
// Left/Right move the highlight (wrapping), Enter or a hot key chooses; returns 1 ... (0 for a
// bar without an item). A click on an item highlights it, a second click (or a double click)
// chooses it; the wheel moves as Left/Right. Throws Fatal when length + col > 80.
int BarMenu(Console& console, int row, int col, const std::string& menu, const MenuLook& look,
            int start);

// One line of a pop-up menu: its text, whose first character is shown in the hot-key colour,
// and the key that chooses it.
struct MenuItem {
    std::string label;
    char hot = 0;
};

// Where a pop-up menu opens: its top border's row and its items' column; 0 or 1 centres.
struct MenuPlace {
    int row = 0, col = 0;
};

// Whether Esc (and a click outside the frame) leaves a pop-up menu with nothing chosen.
enum class MenuEscape { Ignored, Returns };

// The index (from 0) of the item chosen, nullopt for Esc, and where the menu stood.
struct MenuChoice {
    std::optional<size_t> item;
    MenuPlace place;
};

// The framed pop-up menu: Up/Down move (wrapping), Enter or an item's hot key chooses. The
// screen is restored on return. A click on an item highlights it, a click on the highlighted
// one (or a double click) chooses it; the wheel moves as Up/Down. No items: nothing shown.
MenuChoice PopMenu(Console& console, MenuPlace at, std::span<const MenuItem> items,
                   const std::string& title, const MenuLook& look, MenuEscape escape);

} // namespace zorbix
