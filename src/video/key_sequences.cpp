#include "video/key_sequences.h"

#include <cstdlib>

namespace zorbix {
namespace {

// "ESC [ n ~" sequences of VT220 and xterm.
std::optional<Key> TildeKey(int n)
{
    switch (n) {
    case 1:
    case 7: return kHome;
    case 2: return kIns;
    case 3: return kDel;
    case 4:
    case 8: return kEnd;
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11: return kF1;
    case 12: return kF2;
    case 13: return kF3;
    case 14: return kF4;
    case 15: return kF5;
    case 17: return kF6;
    case 18: return kF7;
    case 19: return kF8;
    case 20: return kF9;
    case 21: return kF10;
    default: return std::nullopt;
    }
}

// Final letters of "ESC [ x" and "ESC O x".
std::optional<Key> LetterKey(uint8_t final_byte)
{
    switch (final_byte) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return kF1;
    case 'Q': return kF2;
    case 'R': return kF3;
    case 'S': return kF4;
    case 'M': return kEnter;
    default: return std::nullopt;
    }
}

std::optional<Key> ShiftArrow(uint8_t final_byte)
{
    switch (final_byte) {
    case 'A': return kShiftUp;
    case 'B': return kShiftDown;
    case 'C': return kShiftRight;
    case 'D': return kShiftLeft;
    default: return std::nullopt;
    }
}

// Ctrl with Left or Right: xterm's modifier 5 ("ESC [ 1 ; 5 D", older "ESC [ 5 D" and
// "ESC O 5 D"), and rxvt's "ESC O d" and "ESC O c".
std::optional<Key> CtrlArrow(bool csi, const std::string& params, uint8_t final_byte)
{
    const bool xterm = params == "5" || (csi && params == "1;5");
    if (xterm && final_byte == 'D')
        return kCtrlLeft;
    if (xterm && final_byte == 'C')
        return kCtrlRight;
    if (!csi && params.empty() && final_byte == 'd')
        return kCtrlLeft;
    if (!csi && params.empty() && final_byte == 'c')
        return kCtrlRight;
    return std::nullopt;
}

} // namespace

std::optional<Key> SequenceKey(bool csi, const std::string& params, uint8_t final_byte)
{
    if (const auto ctrl = CtrlArrow(csi, params, final_byte))
        return ctrl;
    if (final_byte == '~') {
        // Modifiers come after a ';' and are ignored.
        return TildeKey(std::atoi(params.substr(0, params.find(';')).c_str()));
    }
    if (csi && params == "1;2" && final_byte >= 'A' && final_byte <= 'D')
        return ShiftArrow(final_byte); // xterm's Shift: modifier 2
    if (csi && params.empty() && final_byte >= 'a' && final_byte <= 'd')
        return ShiftArrow(static_cast<uint8_t>(final_byte - 'a' + 'A')); // rxvt's Shift
    return LetterKey(final_byte); // other modifiers are ignored
}

} // namespace zorbix
