// Whether zorbix asks the terminal for mouse reports.
#pragma once

#include <string>

namespace zorbix {

// What decides it; an unset variable is "".
struct MouseSettings {
    bool option = true;       // false: --no-mouse
    std::string zorbix_mouse; // ZORBIX_MOUSE
    std::string sty;          // STY: inside GNU screen
    std::string tmux;         // TMUX: inside tmux
    std::string term;         // TERM
};
MouseSettings MouseSettingsOf(bool option); // the option and this process's environment

// --no-mouse and ZORBIX_MOUSE=0 leave the mouse to the terminal. GNU screen, while the mouse
// is reported, holds a lone Esc back until the next byte comes, so there the mouse is asked
// for only with ZORBIX_MOUSE set to another value (1).
bool MouseWanted(const MouseSettings& settings);

} // namespace zorbix
