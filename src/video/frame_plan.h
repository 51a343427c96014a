// Planning one frame of terminal output: from what the terminal can do and what it shows now
// to the bytes that make it show a screen's cells and cursor. Pure: the same values give the
// same bytes, and nothing but its result changes.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "video/screen.h"
#include "video/term_caps.h"

namespace zorbix {

// The terminal's colours and attributes for what it writes next; -1 its default colour. In
// reverse video (`rev`) the cells show the background's colour in front and the foreground's
// behind.
struct Pen {
    int fg = -1, bg = -1;
    bool bold = false, blink = false;
    bool rev = false;
    bool operator==(const Pen&) const = default;
    // The colours as the cells show them.
    Pen Visible() const { return rev ? Pen{bg, fg, bold, blink} : *this; }
};

// What the terminal shows, as far as known.
struct Shown {
    bool known = false; // the cells below are on the terminal (else: clear and paint all)
    std::array<Cell, kScreenCells> cells{};
    Pen pen;
    bool pen_known = false;
    bool acs_on = false; // the line-drawing set is switched in
    int row = -1, col = -1; // the cursor; -1 not known (also after a pending wrap)
    int visibility = -1; // the cursor's, as last set: 1 shown, 0 hidden, -1 not known
    int shape = -1;      // its DECSCUSR number as last set, -1 the terminal's own
    bool mouse = false;  // the terminal reports the mouse
};

struct FramePlan {
    std::string bytes;
    Shown shown; // what the terminal shows after them
};

// The changes from `shown` to `screen`'s cells and cursor: only the cells that differ, each
// run reached by the cheapest motion, or, where that is shorter, over a screen cleared first;
// then the cursor's place, its visibility and shape. A `clipboard` text goes first, where the
// terminal takes it.
FramePlan PlanFrame(const TermCaps& caps, const Shown& shown, const Screen& screen,
                    const std::optional<std::string>& clipboard = std::nullopt);

// The cursor's visibility as `cursor` has it, and its shape while it shows.
FramePlan PlanCursor(const TermCaps& caps, const Shown& shown, const Cursor& cursor);

// Mouse reports on or off, where the terminal has them.
FramePlan PlanMouse(const TermCaps& caps, const Shown& shown, bool on);

// Leaves the pen plain and the normal character set, for whoever writes next.
FramePlan PlanPlain(const TermCaps& caps, const Shown& shown);

// Gives the terminal back as it was found: the mouse off, a `clipboard` text still to go, the
// cursor shown in the terminal's own shape, the pen plain. The cursor is not known after.
FramePlan PlanLeave(const TermCaps& caps, const Shown& shown,
                    const std::optional<std::string>& clipboard = std::nullopt);

// The pen that shows a cell's attribute on this terminal.
Pen PenOf(const TermCaps& caps, uint8_t attr);

} // namespace zorbix
