// Handing a copied text to the terminal's own clipboard: xterm's OSC 52 sequence, which
// xterm and its kin, tmux (with set-clipboard) and others take. Only terminals whose terminfo
// entry names the clipboard string (Ms) get it: elsewhere it could show as stray characters.
#pragma once

#include <string>
#include <string_view>

namespace zorbix {

std::string Base64(std::string_view bytes);
// "ESC ] 52 ; c ; " + the text in base64 + BEL.
std::string Osc52Sequence(std::string_view utf8);
// Whether to send it: the terminal names Ms and ZORBIX_OSC52 (`setting`, null when unset) is
// not "0".
bool Osc52Wanted(bool terminal_has_ms, const char* setting);

} // namespace zorbix
