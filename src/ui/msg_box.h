// The modal message box, question box and pick list; each leaves the screen as it found it.
#pragma once

#include <optional>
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

// Where a question box stands on the screen.
enum class Placement { Top, Centre, Bottom };

// Shows `lines` (each trimmed) centred in a box and waits for any key or a click. A box
// wider than 80 or taller than 24 shows nothing and reads no key.
void MsgBox(Console& console, std::span<const std::string> lines, const MessageLook& look);
// As MsgBox with `prompt` under the lines; waits for a key in `keys` and returns it in upper
// case. A box that does not fit shows nothing and returns nullopt.
std::optional<char> AskBox(Console& console, std::span<const std::string> lines,
                           const MessageLook& look, Placement placement, const std::string& prompt,
                           const std::string& keys);
// The yes/no question of the program: the lines and "(Y/N)" or "Y/N" in a centred box
// black on white; true when the answer was Y.
bool AskYesNo(Console& console, std::span<const std::string> lines, const std::string& prompt);
// Waits for any key, or a click of any mouse button.
void WaitForKeyOrClick(Console& console);

// How a pick list looks: entries in `colors`, the highlighted one in bright `colors.bg` on
// `highlight_bg`.
struct ListLook {
    Colors colors{0, 7};
    int highlight_bg = 4;
};

// Whether Esc (and a click outside the window) leaves a pick list with nothing chosen.
enum class ListEscape { Ignored, Cancels };

// Scrolling list of `entries`, `rows` lines shown, each entry padded with blanks to
// width + 1. Returns the index (from 0) of the entry chosen with Enter or a click; nullopt
// when the list is empty, or for Esc where it cancels.
// Leaves the cursor hidden and the console colour 7 on 0.
std::optional<size_t> SelectFromList(Console& console, std::span<const std::string> entries,
                                     int rows, int width, const ListLook& look,
                                     ListEscape escape = ListEscape::Ignored);

} // namespace zorbix
