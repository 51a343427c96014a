#include "video/frame_plan.h"

#include <memory>
#include <utility>
#include <vector>

#include "video/frame_planner.h"
#include "video/osc52.h"
#include "video/term_param.h"

namespace zorbix {
namespace {

using frame_planning::Erase;
using frame_planning::Planner;

// The cells and the cursor's place: only the changes, or, where that is shorter, after an
// erase of the screen from where a row's changes begin to the end, from the start to where
// they end, or (where much changes) of all of it. Partial erases only where they colour no
// cell off the surface. The planners (some 50 KiB each) live on the heap: on the stack their
// pages would stay with the program for good after the first frame.
FramePlan PlanCells(const TermCaps& caps, const Shown& shown, const Screen& screen)
{
    const auto changes = std::make_unique<Planner>(caps, shown, screen, Erase{});
    if (!shown.known || !caps.EraseOk())
        return std::move(*changes).Result();
    // The partial erase of each kind that saves most, where it saves enough to pay.
    std::vector<Erase> tries;
    const bool partial =
        !caps.HasColours() || (caps.width == kScreenCols && caps.height == kScreenRows);
    constexpr int kEnough = 5;
    Erase to_end, to_start;
    int end_gain = kEnough - 1, start_gain = kEnough - 1;
    for (int row = 1; partial && row <= kScreenRows; ++row) {
        const int first = changes->FirstChangeIn(row), last = changes->LastChangeIn(row);
        if (first < 0)
            continue;
        if (const int gain = changes->EraseGain(first, kScreenCells - 1, first);
            !caps.ed.empty() && first > 0 && gain > end_gain) {
            to_end = {Erase::Kind::ToEnd, first};
            end_gain = gain;
        }
        if (const int gain = changes->EraseGain(0, last, last);
            !caps.EraseToStart().empty() && gain > start_gain) {
            to_start = {Erase::Kind::ToStart, last};
            start_gain = gain;
        }
    }
    for (const Erase& erase : {to_end, to_start})
        if (erase.kind != Erase::Kind::None)
            tries.push_back(erase);
    if (changes->Changed() > kScreenCells / 5)
        tries.push_back({Erase::Kind::Clear});
    Erase best;
    size_t best_size = changes->Size();
    for (const Erase& erase : tries)
        if (const size_t size = std::make_unique<Planner>(caps, shown, screen, erase)->Size();
            size < best_size) {
            best = erase;
            best_size = size;
        }
    if (best.kind == Erase::Kind::None)
        return std::move(*changes).Result();
    return std::move(*std::make_unique<Planner>(caps, shown, screen, best)).Result();
}

} // namespace

FramePlan PlanFrame(const TermCaps& caps, const Shown& shown, const Screen& screen,
                    const std::optional<std::string>& clipboard)
{
    FramePlan plan = PlanCells(caps, shown, screen);
    FramePlan cursor = PlanCursor(caps, plan.shown, screen.cursor);
    plan.bytes += cursor.bytes;
    plan.shown = std::move(cursor.shown);
    // Held back by the terminal until whole, where it can.
    if (!caps.sync.empty() && !plan.bytes.empty())
        plan.bytes = ExpandParams(caps.sync, 1) + plan.bytes + ExpandParams(caps.sync, 2);
    if (clipboard && !caps.ms.empty())
        plan.bytes.insert(0, Osc52Sequence(*clipboard));
    return plan;
}

} // namespace zorbix
