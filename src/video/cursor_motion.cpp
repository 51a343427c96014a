#include "video/cursor_motion.h"

#include <algorithm>

#include "video/term_param.h"

namespace zorbix {
namespace {

// Keeps the shortest of the ways offered; "" is no way.
class Shortest {
  public:
    explicit Shortest(std::string first = "") : best_(std::move(first)) {}
    void Consider(const std::string& s)
    {
        if (!s.empty() && (best_.empty() || s.size() < best_.size()))
            best_ = s;
    }
    const std::string& Best() const { return best_; }

  private:
    std::string best_;
};

// Along the row from column `from` (-1 not known) to `to`; "" when there is no way.
std::string Across(const TermCaps& caps, int from, int to)
{
    Shortest way;
    if (from > 0 && to > from) {
        if (to == from + 1)
            way.Consider(caps.cuf1);
        way.Consider(ExpandParams(caps.cuf, to - from));
    } else if (from > 0 && to < from) {
        if (from - to <= 4 && !caps.cub1.empty()) {
            std::string back;
            for (int i = 0; i < from - to; ++i)
                back += caps.cub1;
            way.Consider(back);
        }
        way.Consider(ExpandParams(caps.cub, from - to));
    }
    if (!caps.cr.empty()) {
        const std::string right = ExpandParams(caps.cuf, to - 1);
        if (to == 1 || !right.empty())
            way.Consider(to == 1 ? caps.cr : caps.cr + right);
    }
    way.Consider(ExpandParams(caps.hpa, to - 1));
    // Tab stops at their default places: on to one, or to one and a step back.
    if (from > 0 && caps.tab_stops > 0 && to > from) {
        std::string tabs;
        for (int at = from; tabs.size() < 4 * caps.ht.size();) {
            // The last column stops every tab.
            at = std::min(((at - 1) / caps.tab_stops + 1) * caps.tab_stops + 1, caps.width);
            tabs += caps.ht;
            if (at == to)
                way.Consider(tabs);
            else if (at == to + 1 && !caps.cub1.empty())
                way.Consider(tabs + caps.cub1);
            if (at >= to)
                break;
        }
    }
    return way.Best();
}

} // namespace

std::string MoveFrom(const TermCaps& caps, int at_row, int at_col, int row, int col)
{
    if (at_row == row && at_col == col)
        return "";
    Shortest way(ExpandParams(caps.cup, row - 1, col - 1));
    if (row == 1 && col == 1)
        way.Consider(caps.home);
    if (at_row == row) {
        way.Consider(Across(caps, at_col, col));
        return way.Best();
    }
    // Down or up first (relative where the row is known, else to the row itself), then along
    // the row.
    const std::string along = at_col == col ? std::string() : Across(caps, at_col, col);
    if (at_col != col && along.empty())
        return way.Best();
    auto then_along = [&](const std::string& vertical) {
        if (!vertical.empty())
            way.Consider(vertical + along);
    };
    then_along(ExpandParams(caps.vpa, row - 1));
    if (at_row > 0) {
        then_along(row < at_row ? ExpandParams(caps.cuu, at_row - row)
                                : ExpandParams(caps.cud, row - at_row));
        if (row == at_row + 1)
            then_along(caps.cud1);
    }
    return way.Best();
}

} // namespace zorbix
