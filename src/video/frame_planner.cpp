#include "video/frame_planner.h"

#include <algorithm>
#include <map>
#include <utility>

#include "video/term_param.h"

namespace zorbix::frame_planning {

// The frame as changes to what the terminal shows, after `erase`: over a screen cleared in
// the pen most blanks have (where what it shows is not known), or erased in the pen most of
// the erased blanks have from the start to a cell, or from a cell on (when painting reaches it).
void Planner::Compose(const Screen& screen, Erase erase)
{
    std::array<bool, kScreenCells>& changed = changed_;
    if (erase.kind == Erase::Kind::Clear) {
        ClearFirst(changed);
    } else {
        for (size_t i = 0; i < changed.size(); ++i) {
            const Cell& was = shown_.cells[i];
            const Cell& now = screen.cells[i];
            if (was == now)
                continue;
            if (glyph_[i]->Blank() && caps_.glyphs[was.ch].Blank())
                changed[i] = !(pens_[was.attr] == pens_[now.attr]);
            else
                changed[i] = true;
        }
    }
    const bool to_end = erase.kind == Erase::Kind::ToEnd;
    const bool to_start = erase.kind == Erase::Kind::ToStart;
    Pen fill;
    if (to_end || to_start) {
        const int from = to_end ? erase.cell : 0, to = to_end ? kScreenCells - 1 : erase.cell;
        fill = FillPen(from, to);
        for (int i = from; i <= to; ++i) {
            const auto k = static_cast<size_t>(i);
            changed[k] = !(glyph_[k]->Blank() && Erasable(pen_[k]) && pen_[k] == fill);
        }
    }
    changed_count_ = static_cast<int>(std::count(changed.begin(), changed.end(), true));
    // Where painting goes next after each cell, to weigh the cursor's place after a run.
    int next = screen.cursor.visible ? Screen::Index(screen.cursor.row, screen.cursor.col) : -1;
    for (int i = kScreenCells - 1; i >= 0; --i) {
        next_target_[static_cast<size_t>(i)] = next;
        if (changed[static_cast<size_t>(i)])
            next = i;
    }
    auto erase_at = [&](const std::string& how) {
        MoveTo(erase.cell / kScreenCols + 1, erase.cell % kScreenCols + 1);
        UsePen(fill, true);
        bytes_ += how;
    };
    if (to_start)
        erase_at(caps_.EraseToStart());
    for (int row = 1; row <= kScreenRows; ++row) {
        if (to_end && row == erase.cell / kScreenCols + 1)
            erase_at(caps_.ed);
        PaintRow(row, changed);
    }
    // The normal set back where the switch costs little beside the frame: the next key's
    // text would pay for it alone.
    if (shown_.acs_on && caps_.rmacs.size() > 1 && bytes_.size() >= 10 * caps_.rmacs.size()) {
        bytes_ += caps_.rmacs;
        shown_.acs_on = false;
    }
    shown_.cells = screen.cells;
    shown_.known = true;
    if (screen.cursor.visible)
        MoveTo(screen.cursor.row, screen.cursor.col);
}

// Whether erasing in a colour leaves every cell outside the surface as it is.
bool Planner::FillOk() const
{
    return caps_.EraseOk() && caps_.HasColours() && caps_.width == kScreenCols &&
           caps_.height == kScreenRows;
}

// The pen of the most common blank of the cells `from` to `to` that erasing gives, where it may
// colour the erased cells; else the default one.
Pen Planner::FillPen(int from, int to) const
{
    if (!FillOk())
        return Pen{};
    std::map<std::pair<int, int>, int> count;
    for (auto i = static_cast<size_t>(from); i <= static_cast<size_t>(to); ++i)
        if (glyph_[i]->Blank() && Erasable(pen_[i]))
            ++count[{pen_[i].bg, pen_[i].fg}];
    Pen fill = shown_.pen.Visible();
    int most = 0;
    for (const auto& [bg_fg, n] : count)
        if (n > most) {
            most = n;
            fill = Pen{bg_fg.second, bg_fg.first};
        }
    return fill;
}

// Clears the screen and marks in `changed` the cells the clear does not show.
void Planner::ClearFirst(std::array<bool, kScreenCells>& changed)
{
    if (!shown_.known || !shown_.pen_known) {
        bytes_ += caps_.sgr0;
        shown_.pen = Pen{};
        shown_.pen_known = true;
        shown_.acs_on = false;
        bytes_ += caps_.enacs;
    }
    // Clear in the pen of the most common blank where erasing gives it, and where that colours
    // no cell outside the surface.
    const bool colours = caps_.HasColours();
    const bool fill_ok = FillOk();
    if (fill_ok) {
        UsePen(FillPen(0, kScreenCells - 1), true);
    } else if (shown_.pen.bg != Pen{}.bg || shown_.pen.rev) {
        bytes_ += caps_.sgr0; // the default background, which only a reset gives
        shown_.pen = Pen{};
        shown_.acs_on = false;
    }
    // The whole clear, or home and an erase to the end, whichever is shorter.
    const std::string erase = caps_.ed.empty() ? std::string() : Move(1, 1) + caps_.ed;
    bytes_ += !erase.empty() && (caps_.clear.empty() || erase.size() < caps_.clear.size())
                  ? erase
                  : caps_.clear;
    shown_.row = shown_.col = 1;
    for (size_t i = 0; i < changed.size(); ++i)
        changed[i] = !((fill_ok || !colours) && glyph_[i]->Blank() && Erasable(pen_[i]) &&
                       pen_[i] == shown_.pen);
}

// Bytes that rewriting the unchanged cells a..b (inclusive) of a row would cost, pen changes
// included, starting from the pen the terminal holds after cell a - 1; a glyph repeated from
// the one before costs only a longer count.
size_t Planner::RewriteCost(int row, int a, int b, Pen at, bool acs) const
{
    size_t cost = 0;
    for (int col = a; col <= b;) {
        const Glyph& g = GlyphAt(row, col);
        const Pen& p = PenAt(row, col);
        int same = 1;
        while (col + same <= b && PenAt(row, col + same) == p && GlyphAt(row, col + same) == g)
            ++same;
        if (!(p == at)) {
            cost += 8;
            at = p;
        }
        if (g.acs != acs && !Neutral(g)) {
            cost += (g.acs ? caps_.smacs : caps_.rmacs).size();
            acs = g.acs;
        }
        const size_t bytes = g.bytes.size() * static_cast<size_t>(same);
        const bool repeats = !caps_.rep.empty() && Repeatable(g);
        if (repeats && col > 1 && GlyphAt(row, col - 1) == g && PenAt(row, col - 1) == p)
            cost += std::min<size_t>(bytes, 1);
        else if (repeats && same >= 3)
            cost += std::min<size_t>(bytes, g.bytes.size() + 4);
        else
            cost += bytes;
        col += same;
    }
    return cost;
}

// The first column of the row's blank tail (all in one pen) that is erased in one go, where
// that pays; past the row where none is.
int Planner::ErasedTail(int row, const std::array<bool, kScreenCells>& changed) const
{
    // Erasing to the end of the line would colour the cells right of the surface too.
    if (!caps_.EraseOk() || caps_.el.empty() || caps_.width != kScreenCols)
        return kScreenCols + 1;
    int tail = kScreenCols + 1;
    const Pen& tail_pen = PenAt(row, kScreenCols);
    while (Erasable(tail_pen) && tail > 1 && GlyphAt(row, tail - 1).Blank() &&
           PenAt(row, tail - 1) == tail_pen)
        --tail;
    int start = 0, count = 0;
    for (int col = tail; col <= kScreenCols; ++col) {
        if (changed[Index(row, col)]) {
            if (start == 0)
                start = col;
            ++count;
        }
    }
    return start != 0 && static_cast<size_t>(count) > caps_.el.size() ? start : kScreenCols + 1;
}

// The changed cells of a row.
void Planner::PaintRow(int row, const std::array<bool, kScreenCells>& changed)
{
    int first = 0;
    for (int col = 1; col <= kScreenCols && first == 0; ++col)
        if (changed[Index(row, col)])
            first = col;
    if (first == 0)
        return;
    const int limit = ErasedTail(row, changed);
    int col = first;
    while (col < limit) {
        if (!changed[Index(row, col)]) {
            ++col;
            continue;
        }
        // A run: changed cells, and unchanged gaps when rewriting them is cheaper than a move.
        int end = col;
        for (int n = col + 1; n < limit; ++n) {
            if (!changed[Index(row, n)])
                continue;
            if (n - end - 1 > 0) {
                const size_t move = MoveFrom(caps_, row, end + 1, row, n).size();
                if (RewriteCost(row, end + 1, n - 1, PenAt(row, end), GlyphAt(row, end).acs) > move)
                    break;
            }
            end = n;
        }
        PaintRun(row, col, end);
        col = end + 1;
    }
    if (limit <= kScreenCols) {
        MoveTo(row, limit);
        UsePen(PenAt(row, limit), true);
        bytes_ += caps_.el;
    }
}

// The motion from (at_row, at_col), column 81 a pending wrap, to the cell painted after column
// `last` of the row: the next one of the run that ends at `end`, else the next change.
size_t Planner::MoveOnCost(int at_row, int at_col, int row, int last, int end) const
{
    const int target = last < end ? Screen::Index(row, last + 1) : next_target_[Index(row, last)];
    if (target < 0)
        return 0;
    if (at_col > kScreenCols)
        at_row = at_col = -1;
    return MoveFrom(caps_, at_row, at_col, target / kScreenCols + 1, target % kScreenCols + 1)
        .size();
}

void Planner::PaintRun(int row, int a, int b)
{
    for (int col = a; col <= b;) {
        const Glyph& g = GlyphAt(row, col);
        const Pen& p = PenAt(row, col);
        int same = 1; // cells from col on that look the same
        while (col + same <= b && PenAt(row, col + same) == p && GlyphAt(row, col + same) == g)
            ++same;
        // A stretch of one glyph: erased (blanks, where erasing gives their colours; the cursor
        // stays at its start), or repeated, whichever is shorter than writing it out.
        const size_t plain = static_cast<size_t>(same - 1) * g.bytes.size();
        std::string repeat;
        if (!caps_.rep.empty() && Repeatable(g) && same >= 3)
            repeat = ExpandParams(caps_.rep, 'x', same).substr(1);
        const size_t written = std::min(plain, repeat.empty() ? plain : repeat.size());
        if (g.Blank() && Erasable(p) && caps_.EraseOk() && !caps_.ech.empty() && same >= 4) {
            const int last = col + same - 1;
            const std::string erase = ExpandParams(caps_.ech, same);
            if (erase.size() + MoveOnCost(row, col, row, last, b) <
                g.bytes.size() + written + MoveOnCost(row, last + 1, row, last, b)) {
                if (shown_.row != row || shown_.col != col)
                    MoveTo(row, col);
                UsePen(p, true);
                bytes_ += erase;
                col += same;
                continue;
            }
        }
        if (!repeat.empty() && repeat.size() < plain) {
            Write(row, col);
            bytes_ += repeat;
            for (int k = 1; k < same; ++k)
                Advance();
            col += same;
            continue;
        }
        Write(row, col);
        ++col;
    }
}

} // namespace zorbix::frame_planning
