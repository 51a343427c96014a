// The frame planner's inside: one composition of a frame over what the terminal shows, with an
// erase first or none. Only the output stage's own files include it (video/frame_plan.h is
// what others use).
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "video/cursor_motion.h"
#include "video/frame_plan.h"
#include "video/pen_change.h"

namespace zorbix::frame_planning {

// Erasing gives blanks in the pen's colours (or the terminal's default foreground), but never
// bold or blinking ones: the Linux console drops the brightness.
inline bool Erasable(const Pen& p) { return !p.bold && !p.blink; }

// Repeated by REP only after a one-byte character (the line-drawing set sends letters), and
// never past the line's end: tmux, mosh and others that claim an xterm entry repeat nothing
// else.
inline bool Repeatable(const Glyph& g) { return g.acs || g.ch < 0x80; }

inline size_t Index(int row, int col) { return static_cast<size_t>(Screen::Index(row, col)); }

// How a frame may erase before it paints: not at all, the whole screen, from a cell to the
// end (when painting reaches it) or from the start to a cell (first).
struct Erase {
    enum class Kind { None, Clear, ToEnd, ToStart } kind = Kind::None;
    int cell = 0;
};

// One composition of a frame: the bytes, and what the terminal shows as they go out.
class Planner {
  public:
    Planner(const TermCaps& caps, const Shown& shown, const Screen& screen, Erase erase)
        : caps_(caps), shown_(shown)
    {
        for (int attr = 0; attr < 256; ++attr)
            pens_[static_cast<size_t>(attr)] = PenOf(caps, static_cast<uint8_t>(attr));
        for (size_t i = 0; i < screen.cells.size(); ++i) {
            glyph_[i] = &caps.glyphs[screen.cells[i].ch];
            pen_[i] = pens_[screen.cells[i].attr];
        }
        Compose(screen, shown.known ? erase : Erase{Erase::Kind::Clear});
    }

    int Changed() const { return changed_count_; }
    // The first cell of the row that the frame changes, -1 none.
    int FirstChangeIn(int row) const
    {
        for (int col = 1; col <= kScreenCols; ++col)
            if (changed_[Index(row, col)])
                return Screen::Index(row, col);
        return -1;
    }
    // The last cell of the row that the frame changes, -1 none.
    int LastChangeIn(int row) const
    {
        for (int col = kScreenCols; col >= 1; --col)
            if (changed_[Index(row, col)])
                return Screen::Index(row, col);
        return -1;
    }
    // What erasing the cells `from` to `to` (inclusive) in the pen of the cell `from` or `to`
    // (`at`) would save, roughly: the changed cells it shows, less the unchanged ones it would
    // take away; 0 where that cell is no blank that an erase gives.
    int EraseGain(int from, int to, int at) const
    {
        const auto k = static_cast<size_t>(at);
        if (!glyph_[k]->Blank() || !Erasable(pen_[k]))
            return 0;
        const Pen& fill = pen_[k];
        int gain = 0;
        for (auto i = static_cast<size_t>(from); i <= static_cast<size_t>(to); ++i) {
            const bool erased = glyph_[i]->Blank() && Erasable(pen_[i]) && pen_[i] == fill;
            gain += changed_[i] ? (erased ? 1 : 0) : (erased ? 0 : -1);
        }
        return gain;
    }
    size_t Size() const { return bytes_.size(); }
    FramePlan Result() && { return {std::move(bytes_), shown_}; }

  private:
    const TermCaps& caps_;
    Shown shown_;
    std::string bytes_;
    std::array<Pen, 256> pens_{};
    // The glyphs and pens of the frame being painted.
    std::array<const Glyph*, kScreenCells> glyph_{};
    std::array<Pen, kScreenCells> pen_{};
    std::array<int, kScreenCells> next_target_{}; // the next cell painted after each, -1 none
    std::array<bool, kScreenCells> changed_{};    // the cells painted
    int changed_count_ = 0;

    const Glyph& GlyphAt(int row, int col) const { return *glyph_[Index(row, col)]; }
    const Pen& PenAt(int row, int col) const { return pen_[Index(row, col)]; }

    // A glyph that shows the same in the line-drawing set: the space, capitals, digits and most
    // punctuation, which the character-set switches leave alone, unless the set draws them
    // (arrows for + , - . and a block for 0 on the Linux console, screen and tmux).
    bool Neutral(const Glyph& g) const
    {
        return caps_.AsciiInAcs() && !g.acs && g.ch >= 0x20 && g.ch <= 0x5e &&
               !caps_.acs_listed[static_cast<size_t>(g.ch)];
    }

    // A pen that shows as `to`; for `erase`, one the terminal erases in.
    void UsePen(const Pen& to, bool erase = false)
    {
        const PenChange change = PlanPen(caps_, shown_.pen, shown_.pen_known, to, erase);
        bytes_ += change.bytes;
        if (change.reset)
            shown_.acs_on = false;
        shown_.pen = change.next;
        shown_.pen_known = true;
    }

    std::string Move(int row, int col) const
    {
        return MoveFrom(caps_, shown_.row, shown_.col, row, col);
    }

    void MoveTo(int row, int col)
    {
        bytes_ += Move(row, col);
        shown_.row = row;
        shown_.col = col;
    }

    void Advance()
    {
        if (++shown_.col > kScreenCols)
            shown_.row = shown_.col = -1; // a pending wrap: only an absolute move is safe
    }

    // Writes the cell at (row, col).
    void Write(int row, int col)
    {
        const Glyph& g = GlyphAt(row, col);
        if (shown_.row != row || shown_.col != col)
            MoveTo(row, col);
        UsePen(PenAt(row, col));
        if (g.acs != shown_.acs_on && !Neutral(g)) {
            bytes_ += g.acs ? caps_.smacs : caps_.rmacs;
            shown_.acs_on = g.acs;
        }
        bytes_ += g.bytes;
        Advance();
    }

    void Compose(const Screen& screen, Erase erase);
    bool FillOk() const;
    Pen FillPen(int from, int to) const;
    void ClearFirst(std::array<bool, kScreenCells>& changed);
        void PaintRow(int row, const std::array<bool, kScreenCells>& changed);
    int ErasedTail(int row, const std::array<bool, kScreenCells>& changed) const;
    size_t RewriteCost(int row, int a, int b, Pen at, bool acs) const;
    size_t MoveOnCost(int at_row, int at_col, int row, int last, int end) const;
    void PaintRun(int row, int a, int b);
};

} // namespace zorbix::frame_planning
