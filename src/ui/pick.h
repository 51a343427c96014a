// What menus, pick lists and the file chooser share: the mouse rule, moving the highlight and
// scrolling a window of entries.
#pragma once

#include <functional>

#include "video/mouse.h"

namespace zorbix {

// A rectangle of the screen, corners included.
struct PickArea {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// A mouse report as the key that does the same, and the entry made current by it.
struct PickMouse {
    Key key;     // length 0 when the report does nothing
    int current; // 1-based
};

// The one mouse rule of every pick: the wheel is `previous` or `next`; a left click on an
// entry (as `entry_at` finds it, 0 for none) makes it current, and on the current one (or a
// double click) it is Enter; a left click outside `window` is Esc, which the pick ignores
// where Esc does nothing. Releases and the other buttons do nothing.
PickMouse MouseAsKey(const Mouse& mouse, const PickArea& window, int current,
                     const std::function<int(const Mouse&)>& entry_at, Key previous, Key next);

// The highlight of a menu: `previous` and `next` move it, wrapping at both ends.
int WrapMove(int current, int count, Key key, Key previous, Key next);

// Where a scrolling list stands: the first entry shown and the window line of the highlight
// (both 1-based).
struct ListPosition {
    int first = 1, cur = 1;
};

// Up, Down, PgUp, PgDn, Home and End; whatever the key, the position is then kept inside the
// window of `rows` lines and the `count` entries.
ListPosition MoveInList(ListPosition at, Key key, int rows, int count);

} // namespace zorbix
