// Which key a finished escape sequence of the terminal stands for: the forms of xterm, rxvt,
// screen, tmux, the Linux console and the VT220.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "video/key.h"

namespace zorbix {

// "ESC [" (`csi`) or "ESC O", then `params` (the bytes 0x20-0x3F between) and `final_byte`;
// nullopt when it is no key of ours.
std::optional<Key> SequenceKey(bool csi, const std::string& params, uint8_t final_byte);

} // namespace zorbix
