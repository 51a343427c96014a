// One keystroke: length 1 and a character code, or length 2 and an extended key's scan code.
#pragma once

#include <cstdint>
#include <optional>

namespace zorbix {

struct Key {
    uint8_t length = 0;
    uint8_t code = 0;
    bool operator==(const Key&) const = default;
};

constexpr Key Char(uint8_t code) { return {1, code}; }
constexpr Key Scan(uint8_t code) { return {2, code}; }

constexpr Key kCtrlB = Char(2), kCtrlC = Char(3), kCtrlE = Char(5);
constexpr Key kCtrlV = Char(22), kCtrlX = Char(24); // block paste and cut on the design surface
constexpr Key kCtrlY = Char(25), kCtrlZ = Char(26); // redo and undo on the design surface
constexpr Key kBackspace = Char(8);
constexpr Key kTab = Char(9);
constexpr Key kEnter = Char(13);
constexpr Key kEsc = Char(27);
constexpr Key kCtrlBackspace = Char(127);

constexpr Key kF1 = Scan(59), kF2 = Scan(60), kF3 = Scan(61), kF4 = Scan(62), kF5 = Scan(63);
constexpr Key kF6 = Scan(64), kF7 = Scan(65), kF8 = Scan(66), kF9 = Scan(67), kF10 = Scan(68);
constexpr Key kHome = Scan(71), kUp = Scan(72), kPgUp = Scan(73), kLeft = Scan(75);
constexpr Key kRight = Scan(77), kEnd = Scan(79), kDown = Scan(80), kPgDn = Scan(81);
constexpr Key kIns = Scan(82), kDel = Scan(83);
// Shift with an arrow: no PC scan code tells them from the arrows, so these codes are ours.
constexpr Key kShiftUp = Scan(200), kShiftDown = Scan(201), kShiftLeft = Scan(202);
constexpr Key kShiftRight = Scan(203);
constexpr Key kCtrlLeft = Scan(115), kCtrlRight = Scan(116); // the PC's own codes

// The key without its Shift or Ctrl, for the modified arrows: what a reader that does not
// take the modified key gets.
constexpr std::optional<Key> PlainKey(Key key)
{
    if (key == kShiftUp)
        return kUp;
    if (key == kShiftDown)
        return kDown;
    if (key == kShiftLeft || key == kCtrlLeft)
        return kLeft;
    if (key == kShiftRight || key == kCtrlRight)
        return kRight;
    return std::nullopt;
}

} // namespace zorbix
