// Framed boxes and the saving and restoring of the screen under a window.
#pragma once

#include <optional>
#include <string>

#include "video/screen.h"

namespace zorbix {

// A foreground and a background colour.
struct Colors {
    int fg = 7, bg = 0;
};

// Where a box lies: its top-left corner and its size, frame included.
struct BoxArea {
    int row = 1, col = 1, width = 0, height = 0;
};

// How a box looks. Borders as DrawFrame draws them: 0 blanks, 1 single, 2 double, 3 double
// top and bottom with single sides, 4 blocks. Fill 0 keeps the inside's characters (in the
// frame colours), 1 blanks, 2 dark shade, 3 full block, 4 light shade, 5 medium shade,
// anything else blanks. A shadow greys the two columns to the right and the row below.
struct BoxLook {
    int border = 0;
    Colors frame{};
    int fill = 0;
    Colors inside{}; // the fill's colours
    bool shadow = false;
};

// A width or height below 2 draws nothing.
void DrawBox(Screen& screen, const BoxArea& area, const BoxLook& look);
// The rectangle saved as a region buffer; a rectangle off the screen saves nothing.
std::optional<std::string> GetBackground(const Screen& screen, int row1, int col1, int row2,
                                         int col2);
// Puts a saved region back with its top-left corner at (row, col); a corner off the screen
// or an empty buffer restores nothing.
void PutBackground(Screen& screen, int row, int col, const std::string& buffer);

// A window's saved screen: saved when made, put back when it goes, also when a key loop
// throws. Unlike GetBackground it clips the rectangle to the screen, so a window that
// reaches past an edge still leaves the screen as it found it.
class SavedRegion {
  public:
    SavedRegion(Screen& screen, int row1, int col1, int row2, int col2);
    ~SavedRegion() { PutBackground(screen_, row_, col_, buffer_); }
    SavedRegion(const SavedRegion&) = delete;
    SavedRegion& operator=(const SavedRegion&) = delete;

  private:
    Screen& screen_;
    int row_, col_;
    std::string buffer_;
};

// Hides the cursor while a window waits for keys; gives back the cursor (position,
// visibility, shape) as it was.
class HiddenCursor {
  public:
    explicit HiddenCursor(Screen& screen) : screen_(screen), saved_(screen.cursor)
    {
        screen.cursor.visible = false;
    }
    ~HiddenCursor() { screen_.cursor = saved_; }
    HiddenCursor(const HiddenCursor&) = delete;
    HiddenCursor& operator=(const HiddenCursor&) = delete;

  private:
    Screen& screen_;
    Cursor saved_;
};

} // namespace zorbix
