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
    std::vector<Erase> tries;
    const bool partial =
        !caps.HasColours() || (caps.width == kScreenCols && caps.height == kScreenRows);
    // Only where enough changes for an erase to pay.
    constexpr int kEnough = 5;
    for (int row = 1; partial && row <= kScreenRows; ++row) {
        const int first = changes->FirstChangeIn(row), last = changes->LastChangeIn(row);
        if (!caps.ed.empty() && first > 0 && changes->ChangedIn(first, kScreenCells - 1) >= kEnough)
            tries.push_back({Erase::Kind::ToEnd, first});
        if (!caps.EraseToStart().empty() && last >= 0 && changes->ChangedIn(0, last) >= kEnough)
            tries.push_back({Erase::Kind::ToStart, last});
    }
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
