// Planning one frame of terminal output: from what the terminal can do and what it shows now
// to the bytes that make it show a screen's cells and cursor. Pure: the same values give the
// same bytes, and nothing but its result changes.
#pragma once

#include <array>
#include <string>

#include "video/screen.h"
#include "video/term_caps.h"

namespace zorbix {

// The terminal's colours and attributes for what it writes next; -1 its default colour.
struct Pen {
    int fg = -1, bg = -1;
    bool bold = false, blink = false;
    bool operator==(const Pen&) const = default;
};

// What the terminal shows, as far as known.
struct Shown {
    bool known = false; // the cells below are on the terminal (else: clear and paint all)
    std::array<Cell, kScreenCells> cells{};
    Pen pen;
    bool pen_known = false;
    bool acs_on = false; // the line-drawing set is switched in
    int row = -1, col = -1; // the cursor; -1 not known (also after a pending wrap)
};

struct FramePlan {
    std::string bytes;
    Shown shown; // what the terminal shows after them
};

// The changes from `shown` to `screen`'s cells and the move of the cursor to its place (its
// visibility and shape are the caller's): only the cells that differ, each run reached by
// the cheapest motion, or, where that is shorter, over a screen cleared first.
FramePlan PlanFrame(const TermCaps& caps, const Shown& shown, const Screen& screen);

// Leaves the pen plain and the normal character set, for whoever writes next.
FramePlan PlanPlain(const TermCaps& caps, const Shown& shown);

// The pen that shows a cell's attribute on this terminal.
Pen PenOf(const TermCaps& caps, uint8_t attr);

} // namespace zorbix
