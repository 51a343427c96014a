// Changing the terminal's pen: each change as one SGR sequence where the terminal's strings
// allow it.
#pragma once

#include <string>

#include "video/frame_plan.h"

namespace zorbix {

struct PenChange {
    std::string bytes;
    Pen next;           // the pen after them
    bool reset = false; // they start with sgr0, which gives the normal character set back too
};

// From the pen `at` (not known where `at_known` is false) to one that shows as `to`; for
// `erase`, one without reverse video.
PenChange PlanPen(const TermCaps& caps, const Pen& at, bool at_known, const Pen& to,
                  bool erase = false);

} // namespace zorbix
