// A mouse report from the terminal, and what a read hands back to the routines that take the
// mouse: a key or a mouse report. Routines that read plain keys never see the mouse.
#pragma once

#include <chrono>
#include <cstdint>

#include "video/key.h"

namespace zorbix {

struct Mouse {
    // Drag: the pointer moved with the left button held (where the terminal reports it).
    enum class Action : uint8_t { Press, Release, WheelUp, WheelDown, Drag };
    Action action = Action::Press;
    uint8_t button = 1;        // 1 left, 2 middle, 3 right; 0 when the terminal does not say
    int row = 0, col = 0;      // the terminal's cell, from 1; may lie beyond row 25 or column 80
    bool double_click = false; // a second left press on the same cell soon after the first
    bool operator==(const Mouse&) const = default;

    bool Press() const { return action == Action::Press; }
    bool LeftPress() const { return action == Action::Press && button == 1; }
    bool Wheel() const { return action == Action::WheelUp || action == Action::WheelDown; }
    bool Inside(int top, int left, int bottom, int right) const
    {
        return row >= top && row <= bottom && col >= left && col <= right;
    }
};

constexpr Mouse LeftClick(int row, int col) { return {Mouse::Action::Press, 1, row, col, false}; }
constexpr Mouse DoubleClick(int row, int col) { return {Mouse::Action::Press, 1, row, col, true}; }
constexpr Mouse WheelUp(int row, int col) { return {Mouse::Action::WheelUp, 0, row, col, false}; }
constexpr Mouse WheelDown(int row, int col)
{
    return {Mouse::Action::WheelDown, 0, row, col, false};
}

// A key, or a mouse report (then `key` has length 0, which no key has).
struct Input {
    Input() = default;
    Input(Key k) : key(k) {}
    Input(const Mouse& m) : is_mouse(true), mouse(m) {}
    bool is_mouse = false;
    Key key;
    Mouse mouse;
    bool operator==(const Input&) const = default;
};

// Marks a left press as a double click when it follows another on the same cell within
// the interval. The time is passed in, so that tests need no clock.
class DoubleClicks {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{400};

    void Mark(Mouse& mouse, Clock::time_point now)
    {
        if (!mouse.LeftPress())
            return;
        mouse.double_click =
            pending_ && mouse.row == row_ && mouse.col == col_ && now - last_ <= kInterval;
        // a third press starts again, so that three quick clicks are a double and a single
        pending_ = !mouse.double_click;
        row_ = mouse.row;
        col_ = mouse.col;
        last_ = now;
    }

  private:
    bool pending_ = false;
    int row_ = 0, col_ = 0;
    Clock::time_point last_{};
};

} // namespace zorbix
