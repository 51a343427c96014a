// The menu bar on a screen row, the framed pop-up menu and the tokenizer they share.
#pragma once

#include <cstddef>
#include <string>

#include "ui/box.h"
#include "video/console.h"

namespace zorbix {

// NextToken's remembered string and 1-based position; lives for the whole run.
struct Tokenizer {
    std::string text;
    size_t position = 1;
};

// A non-empty `text` restarts the tokenizer on it; an empty one continues. Returns the next
// run of characters not in `delimiters`, or "" when none is left.
std::string NextToken(Tokenizer& state, const std::string& text, const std::string& delimiters);

// Writes `menu` at (row, col); each capital letter starts an item and is its hot key.
// Left/Right move the highlight (wrapping), Enter or a hot key chooses; returns 1 ...
// A click on an item highlights it, a second click (or a double click) chooses it; the wheel
// moves as Left/Right.
// Throws Fatal when length + col > 80.
// How a menu looks: its colours and its hot keys' colour, which is also the background of
// the highlighted item.
struct MenuLook {
    Colors colors{};
    int hot = 4;
};

int BarMenu(Console& console, int row, int col, const std::string& menu, const MenuLook& look,
            int start);

// Items separated by "\"; a row or column of 0 or 1 centres the menu; the position used is
// written back into `row` and `col`. Up/Down move (wrapping), Enter or an item's first
// character chooses; Esc gives 0 when escape_allowed is 1. The screen is restored on return.
// A click on an item highlights it, a click on the highlighted one (or a double click)
// chooses it; the wheel moves as Up/Down; a click outside the frame is Esc.
int PopMenu(Console& console, Tokenizer& tokenizer, int& row, int& col, const std::string& items,
            const std::string& title, const MenuLook& look, int escape_allowed);

} // namespace zorbix
