// The terminal's modes beside the cells: the cursor's visibility and shape, mouse reports, and
// the state the terminal is left in.
#include "video/frame_plan.h"

#include <utility>

#include "video/osc52.h"
#include "video/term_param.h"

namespace zorbix {
namespace {

// xterm's mouse protocol: presses, releases and moves with a button held (1002), reported in
// the SGR form (1006), which has no limit on the column. A terminal without the SGR form
// ignores it and reports in the legacy form; the decoder reads both. One without 1002 still
// reports presses and releases (1000).
constexpr const char* kMouseOn = "\033[?1000h\033[?1002h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1002l\033[?1000l";

// Visibility only when it changes: the normal-visibility string shows the cursor in every
// terminal type, while the "very visible" one does not undo a hide in some.
void SetVisible(const TermCaps& caps, FramePlan& plan, bool visible)
{
    const int want = visible ? 1 : 0;
    if (want == plan.shown.visibility)
        return;
    plan.bytes += visible ? caps.cnorm : caps.civis;
    plan.shown.visibility = want;
}

void SetShape(const TermCaps& caps, FramePlan& plan, int shape)
{
    if (shape == plan.shown.shape || caps.ss.empty())
        return;
    plan.bytes += ExpandParams(caps.ss, shape);
    plan.shown.shape = shape;
}

} // namespace

FramePlan PlanCursor(const TermCaps& caps, const Shown& shown, const Cursor& cursor)
{
    FramePlan plan{"", shown};
    SetVisible(caps, plan, cursor.visible);
    // A full block shows as a steady block, anything thinner as a steady underline.
    if (cursor.visible)
        SetShape(caps, plan, cursor.first <= 1 && cursor.last >= 7 ? 2 : 4);
    return plan;
}

FramePlan PlanMouse(const TermCaps& caps, const Shown& shown, bool on)
{
    FramePlan plan{"", shown};
    if (on == shown.mouse || (on && caps.kmous.empty()))
        return plan;
    plan.bytes = on ? kMouseOn : kMouseOff;
    plan.shown.mouse = on;
    return plan;
}

FramePlan PlanPlain(const TermCaps& caps, const Shown& shown)
{
    FramePlan plan{"", shown};
    if (!shown.pen_known || !(shown.pen == Pen{}) || shown.acs_on)
        plan.bytes += caps.sgr0;
    if (shown.acs_on && caps.sgr0.find(caps.rmacs) == std::string::npos)
        plan.bytes += caps.rmacs;
    plan.shown.pen = Pen{};
    plan.shown.pen_known = true;
    plan.shown.acs_on = false;
    return plan;
}

FramePlan PlanLeave(const TermCaps& caps, const Shown& shown,
                    const std::optional<std::string>& clipboard)
{
    FramePlan plan = PlanMouse(caps, shown, false);
    if (clipboard && !caps.ms.empty())
        plan.bytes += Osc52Sequence(*clipboard);
    SetVisible(caps, plan, true);
    FramePlan plain = PlanPlain(caps, plan.shown);
    plan.bytes += plain.bytes;
    plan.shown = std::move(plain.shown);
    if (plan.shown.shape >= 0) {
        if (!caps.se.empty())
            plan.bytes += caps.se;
        else
            SetShape(caps, plan, 0);
    }
    // What the terminal's own restore does to the cursor is its business.
    plan.shown.visibility = -1;
    plan.shown.shape = -1;
    return plan;
}

} // namespace zorbix
