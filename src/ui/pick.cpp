/*
 * Turns mouse reports into the keys that do the same, and moves a highlight through a menu or a
 * scrolling window. The functions keep no state: the caller passes the position in and takes the
 * new one back. The key that the mouse rule returns can go through the same movers as a typed one.
 */
#include "ui/pick.h"

namespace zorbix {

PickMouse MouseAsKey(const Mouse& mouse, const PickArea& window, int current,
                     const std::function<int(const Mouse&)>& entry_at, Key previous, Key next)
{
    if (mouse.Wheel())
        return {mouse.action == Mouse::Action::WheelUp ? previous : next, current};
    if (!mouse.LeftPress())
        return {Key{}, current};
    if (!mouse.Inside(window.top, window.left, window.bottom, window.right))
        return {kEsc, current};
    const int i = entry_at(mouse);
    if (i == 0)
        return {Key{}, current}; // the frame or a line without an entry
    const bool chosen = i == current || mouse.double_click;
    return {chosen ? kEnter : Key{}, i};
}

int WrapMove(int current, int count, Key key, Key previous, Key next)
{
    if (count < 1)
        return current;
    if (key == previous)
        return current <= 1 ? count : current - 1;
    if (key == next)
        return current >= count ? 1 : current + 1;
    return current;
}

ListPosition MoveInList(ListPosition at, Key key, int rows, int count)
{
    if (key == kUp) {
        --at.cur;
    } else if (key == kDown) {
        ++at.cur;
    } else if (key == kPgDn) {
        at.first += rows;
    } else if (key == kPgUp) {
        at.first -= rows;
    } else if (key == kEnd) {
        // With 3 entries in 10 rows this gives first -6 and cur 10; the limits below make them 1
        // and 3.
        at.first = count - rows + 1;
        at.cur = rows;
    } else if (key == kHome) {
        at.first = 1;
        at.cur = 1;
    }
    // Leaving the window by a line scrolls one entry and keeps the highlight on the edge.
    if (at.cur < 1) {
        --at.first;
        at.cur = 1;
    }
    if (at.cur > rows) {
        ++at.first;
        at.cur = rows;
    }
    if (at.first + rows - 1 > count)
        at.first = count - rows + 1;
    if (at.cur > count)
        at.cur = count;
    if (at.first < 1)
        at.first = 1;
    return at;
}

} // namespace zorbix
