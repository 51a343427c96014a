// The console: cursor, current colours, printing at the cursor, reading cells back, the
// bell and the keyboard, over the screen's cells.
#pragma once

#include <cstdint>
#include <string>

#include "video/keyboard.h"
#include "video/screen.h"

namespace zorbix {

class Console {
  public:
    Console(Screen& a_screen, Keyboard& a_keyboard) : screen(a_screen), keyboard(a_keyboard) {}

    Screen& screen;
    Keyboard& keyboard;

    void Locate(int row, int col);
    void ShowCursor(bool visible) { screen.cursor.visible = visible; }
    void CursorShape(int first, int last);
    void Color(int fg, int bg);
    // Every cell becomes a blank in the current colours; the cursor goes home.
    void Cls();
    // Writes at the cursor in the current colours and advances it; stops at row 25, column 80.
    void Print(const std::string& text);
    uint8_t CharAt(int row, int col) const;
    void Beep() { ++screen.bells; }
    // Shows the screen and waits for a key.
    Key ReadKey() { return keyboard.Read(screen); }
    // As ReadKey, for the routines that also take the mouse.
    Input ReadInput() { return keyboard.ReadInput(screen); }

    int fg() const { return fg_; }
    int bg() const { return bg_; }

  private:
    int fg_ = 7;
    int bg_ = 0;
};

} // namespace zorbix
