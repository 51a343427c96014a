// The modal message box, question box and pick list; each leaves the screen as it found it.
// Lines and list entries are indexed from 1 (index 0 is not used), as in `dg` and the list
// items.
#pragma once

#include <span>
#include <string>

#include "ui/box.h"
#include "video/console.h"

namespace zorbix {

// How a message or question box looks: its border (as DrawBox's), frame and text colours.
struct MessageLook {
    int border = 2;
    Colors frame{};
    Colors text{};
};

// Shows lines 1 ... n (trimmed in place) centred in a box and waits for any key or a click.
void MsgBox(Console& console, std::span<std::string> lines, int n, const MessageLook& look);
// As MsgBox with `prompt` under the lines; waits for a key in `keys` and writes it back into
// `keys` in upper case. Placement 0 top, 1 centred, 2 bottom; an unknown placement or a box
// that does not fit shows nothing and leaves `keys` alone.
void AskBox(Console& console, std::span<std::string> lines, int n, const MessageLook& look,
            int placement, const std::string& prompt, std::string& keys);
// Waits for any key, or a click of any mouse button.
void WaitForKeyOrClick(Console& console);
// Scrolling list of entries 1 ... n, `rows` lines shown; widens `width` by 1 and pads shorter
// entries with blanks to it in place. Returns the entry chosen with Enter (0 when n is 0).
// A click on an entry highlights it, a click on the highlighted one (or a double click)
// chooses it; the wheel moves as Up/Down.
// Leaves the cursor hidden and the console colour 7 on 0.
int SelectFromList(Console& console, std::span<std::string> list, int n, int rows, int& width,
                   int fg, int bg, int highlight_bg);

} // namespace zorbix
