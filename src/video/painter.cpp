#include "video/painter.h"

#include <climits>
#include <cstdlib>
#include <termios.h>
#include <cwchar>
#include <map>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace zorbix {
namespace {

// DOS colour numbers to ANSI ones.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A string capability without its padding ("$<2>"): nobody pads for an emulator.
std::string Cap(const char* name)
{
    std::string key = name;
    const char* value = tigetstr(key.data());
    if (value == nullptr || value == reinterpret_cast<char*>(-1))
        return "";
    std::string text = value;
    for (size_t at; (at = text.find("$<")) != std::string::npos;) {
        const size_t end = text.find('>', at);
        if (end == std::string::npos)
            break;
        text.erase(at, end - at + 1);
    }
    return text;
}

bool Flag(const char* name)
{
    std::string key = name;
    return tigetflag(key.data()) > 0;
}

std::string Param(const std::string& cap, int a)
{
    return cap.empty() ? "" : std::string(tiparm(cap.c_str(), a));
}

std::string Param(const std::string& cap, int a, int b)
{
    return cap.empty() ? "" : std::string(tiparm(cap.c_str(), a, b));
}

// An ANSI SGR form, "CSI digits;... m", whose parameters may join others in one sequence.
bool IsSgr(const std::string& s)
{
    if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm')
        return false;
    for (size_t i = 2; i + 1 < s.size(); ++i)
        if (!(std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == ';'))
            return false;
    return true;
}

struct Pen {
    int fg = -1, bg = -1;
    bool bold = false, blink = false;
    bool operator==(const Pen&) const = default;
};

bool Blank(const Glyph& g) { return !g.acs && g.ch == L' '; }

} // namespace

struct Painter::Impl {
    FILE* out;
    std::string buf;
    size_t last_bytes = 0;
    // Capabilities.
    std::string cup, hpa, vpa, cuf, cub, cuu, cud, cuf1, cub1, cud1, cr, el, ech, rep, clear;
    std::string smacs, rmacs, enacs, sgr0, setaf, setab, bold, blink;
    bool colours = false, many_colours = false, erase_ok = false, rep_wide = false;
    bool wraps = false; // writing past the last column goes on at the next row's start
    // What the terminal shows, as far as known.
    bool known = false;
    std::array<Cell, kScreenCells> shown{};
    Pen pen;
    bool pen_known = false, acs_on = false;
    int row = -1, col = -1; // the cursor; -1 not known

    // The glyphs and pens of the frame being painted.
    std::array<Glyph, kScreenCells> want_glyph{};
    std::array<Pen, kScreenCells> want_pen{};

    explicit Impl(FILE* stream) : out(stream)
    {
        cup = Cap("cup");
        hpa = Cap("hpa");
        vpa = Cap("vpa");
        cuf = Cap("cuf");
        cub = Cap("cub");
        cuu = Cap("cuu");
        cud = Cap("cud");
        cuf1 = Cap("cuf1");
        cub1 = Cap("cub1");
        // A line feed moves straight down only where the terminal does not add a return.
        cud1 = Cap("cud1");
        termios modes{};
        if (cud1 == "\n" && (tcgetattr(fileno(out), &modes) != 0 ||
                              ((modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR))))
            cud1.clear();
        cr = Cap("cr");
        el = Cap("el");
        ech = Cap("ech");
        rep = Cap("rep");
        clear = Cap("clear");
        smacs = Cap("smacs");
        rmacs = Cap("rmacs");
        enacs = Cap("enacs");
        sgr0 = Cap("sgr0");
        setaf = Cap("setaf");
        setab = Cap("setab");
        bold = Cap("bold");
        blink = Cap("blink");
        std::string key = "colors";
        const int count = tigetnum(key.data());
        colours = !setaf.empty() && !setab.empty() && count >= 8;
        many_colours = colours && count >= 16;
        // Erased cells take the current background only where the terminal says so; without
        // colours every blank has the default background anyway.
        erase_ok = Flag("bce") || !colours;
        // REP repeats the character before it; its form must be that character, then the rest.
        if (!rep.empty() && Param(rep, 'x', 5).rfind('x', 0) != 0)
            rep.clear();
        // The terminal repeats any character, as xterm does; tmux and screen, which may run
        // under such a TERM, repeat only a one-byte one.
        rep_wide = std::getenv("TMUX") == nullptr && std::getenv("STY") == nullptr;
        wraps = Flag("am");
    }

    Pen PenOf(const Cell& cell) const
    {
        Pen p;
        const int fg = cell.attr & 15;
        p.blink = (cell.attr & 0x80) != 0;
        p.bold = fg >= 8 && !many_colours;
        if (colours) {
            p.fg = kAnsi[fg & 7] + (fg >= 8 && many_colours ? 8 : 0);
            p.bg = kAnsi[(cell.attr >> 4) & 7];
        }
        return p;
    }

    std::string GlyphBytes(const Glyph& g) const
    {
        if (g.acs)
            return std::string(1, static_cast<char>(g.ch));
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        const size_t n = std::wcrtomb(bytes, g.ch, &state);
        return n == static_cast<size_t>(-1) ? std::string("?") : std::string(bytes, n);
    }

    struct PenPlan {
        std::string seq;
        Pen next;
        bool reset = false; // the sequence starts with sgr0
    };

    // How to change the terminal's pen for a cell drawn in `to`; a blank needs only its
    // background.
    PenPlan PlanPen(const Pen& to, bool blank) const
    {
        PenPlan plan;
        plan.next = pen;
        if (pen_known && (pen == to || (blank && pen.bg == to.bg)))
            return plan;
        Pen from = pen;
        if (!pen_known || (from.bold && !to.bold && !blank) || (from.blink && !to.blink && !blank)) {
            plan.seq = sgr0;
            plan.reset = true;
            from = Pen{};
        }
        Pen next = from;
        std::vector<std::string> parts;
        if (colours && to.fg != from.fg && !blank) {
            parts.push_back(Param(setaf, to.fg));
            next.fg = to.fg;
        }
        if (colours && to.bg != from.bg) {
            parts.push_back(Param(setab, to.bg));
            next.bg = to.bg;
        }
        if (to.bold && !from.bold && !blank) {
            parts.push_back(bold);
            next.bold = true;
        }
        if (to.blink && !from.blink && !blank) {
            parts.push_back(blink);
            next.blink = true;
        }
        bool all_sgr = parts.size() > 1;
        for (const std::string& part : parts)
            all_sgr = all_sgr && IsSgr(part);
        if (all_sgr) {
            plan.seq += "\x1b[";
            for (size_t i = 0; i < parts.size(); ++i)
                plan.seq += (i ? ";" : "") + parts[i].substr(2, parts[i].size() - 3);
            plan.seq += "m";
        } else {
            for (const std::string& part : parts)
                plan.seq += part;
        }
        plan.next = next;
        return plan;
    }

    void UsePen(const Pen& to, bool blank)
    {
        const PenPlan plan = PlanPen(to, blank);
        buf += plan.seq;
        if (plan.reset)
            acs_on = false; // sgr0 gives the normal character set back too
        pen = plan.next;
        pen_known = true;
    }

    std::string Move(int r, int c) const { return MoveFrom(row, col, r, c); }

    // The cheapest motion from (at_row, at_col), -1 where not known, to (r, c).
    std::string MoveFrom(int at_row, int at_col, int r, int c) const
    {
        if (at_row == r && at_col == c)
            return "";
        std::string best = Param(cup, r - 1, c - 1);
        auto consider = [&best](const std::string& s) {
            if (!s.empty() && s.size() < best.size())
                best = s;
        };
        if (at_row == r) {
            consider(Across(at_col, c));
        } else if (at_row > 0) {
            // Down or up first, then along the row.
            std::string vertical = r < at_row ? Param(cuu, at_row - r) : Param(cud, r - at_row);
            if (r == at_row + 1 && !cud1.empty() && (vertical.empty() || cud1.size() < vertical.size()))
                vertical = cud1;
            if (!vertical.empty())
                consider(vertical + (at_col == c ? std::string() : Across(at_col, c)));
        }
        return best;
    }

    // Along the row from column `from` (-1 not known) to `to`; "" when there is no way.
    std::string Across(int from, int to) const
    {
        std::string best;
        auto consider = [&best](const std::string& s) {
            if (!s.empty() && (best.empty() || s.size() < best.size()))
                best = s;
        };
        if (from > 0 && to > from) {
            if (to == from + 1)
                consider(cuf1);
            consider(Param(cuf, to - from));
        } else if (from > 0 && to < from) {
            std::string back;
            for (int i = 0; i < from - to && !cub1.empty() && i < 4; ++i)
                back += cub1;
            if (from - to <= 4)
                consider(back);
            consider(Param(cub, from - to));
        }
        if (!cr.empty())
            consider(to == 1 ? cr : cr + Param(cuf, to - 1));
        consider(Param(hpa, to - 1));
        return best;
    }

    void MoveTo(int r, int c)
    {
        buf += Move(r, c);
        row = r;
        col = c;
    }

    void Write(int r, int c)
    {
        const size_t i = static_cast<size_t>(Screen::Index(r, c));
        const Glyph& g = want_glyph[i];
        if (row != r || col != c)
            MoveTo(r, c);
        UsePen(want_pen[i], Blank(g));
        if (g.acs != acs_on) {
            buf += g.acs ? smacs : rmacs;
            acs_on = g.acs;
        }
        buf += GlyphBytes(g);
        Advance();
    }

    void Advance()
    {
        if (++col > kScreenCols)
            row = col = -1; // a pending wrap: only an absolute move is safe
    }

    void Paint(const Screen& screen, const std::array<Glyph, 256>& glyphs)
    {
        buf.clear();
        Compose(screen, glyphs);
        // Where most of the screen changes, clearing it first may be shorter.
        if (known_before && erase_ok && changed_count > kScreenCells / 5) {
            Impl fresh = *this;
            fresh.Restore(before);
            fresh.known = false;
            fresh.buf.clear();
            fresh.Compose(screen, glyphs);
            if (fresh.buf.size() < buf.size())
                *this = std::move(fresh);
        }
        last_bytes = buf.size();
        if (!buf.empty()) {
            std::fwrite(buf.data(), 1, buf.size(), out);
            std::fflush(out);
        }
    }

    // The terminal state before a frame, to compose it a second way.
    struct State {
        Pen pen;
        bool pen_known, acs_on;
        int row, col;
    };
    State before{};
    bool known_before = false;
    int changed_count = 0;
    void Restore(const State& s)
    {
        pen = s.pen;
        pen_known = s.pen_known;
        acs_on = s.acs_on;
        row = s.row;
        col = s.col;
    }

    void Compose(const Screen& screen, const std::array<Glyph, 256>& glyphs)
    {
        before = {pen, pen_known, acs_on, row, col};
        known_before = known;
        for (int i = 0; i < kScreenCells; ++i) {
            want_glyph[static_cast<size_t>(i)] = glyphs[screen.cells[static_cast<size_t>(i)].ch];
            want_pen[static_cast<size_t>(i)] = PenOf(screen.cells[static_cast<size_t>(i)]);
        }
        std::array<bool, kScreenCells> changed{};
        if (!known) {
            buf += sgr0;
            pen = Pen{};
            pen_known = true;
            acs_on = false;
            buf += enacs;
            // Clear in the most common background where erasing gives it, and where that
            // colours no cell outside the surface.
            Pen fill;
            const bool fill_ok = erase_ok && colours && COLS == kScreenCols && LINES == kScreenRows;
            if (fill_ok) {
                std::map<int, int> count;
                for (const Pen& p : want_pen)
                    ++count[p.bg];
                int most = 0;
                for (const auto& [bg, n] : count)
                    if (n > most) {
                        most = n;
                        fill.bg = bg;
                    }
                UsePen(fill, true);
            }
            buf += clear;
            row = col = 1;
            for (int i = 0; i < kScreenCells; ++i) {
                const bool blank = Blank(want_glyph[static_cast<size_t>(i)]);
                changed[static_cast<size_t>(i)] =
                    !((fill_ok || !colours) && blank && want_pen[static_cast<size_t>(i)].bg == pen.bg);
            }
        } else {
            for (int i = 0; i < kScreenCells; ++i) {
                const Cell& was = shown[static_cast<size_t>(i)];
                const Cell& now = screen.cells[static_cast<size_t>(i)];
                const Glyph& g = want_glyph[static_cast<size_t>(i)];
                const Glyph& old = glyphs[was.ch];
                if (Blank(g) && Blank(old))
                    changed[static_cast<size_t>(i)] = PenOf(was).bg != PenOf(now).bg;
                else
                    changed[static_cast<size_t>(i)] = !(was == now);
            }
        }
        changed_count = 0;
        for (bool c : changed)
            changed_count += c ? 1 : 0;
        RepeatBlanksAcrossRows(changed);
        for (int r = 1; r <= kScreenRows; ++r)
            PaintRow(r, changed);
        shown = screen.cells;
        known = true;
        if (screen.cursor.visible)
            MoveTo(screen.cursor.row, screen.cursor.col);
    }

    size_t Index(int r, int c) const { return static_cast<size_t>(Screen::Index(r, c)); }

    // A window closed over blank design leaves blanks of one colour over many rows: one blank
    // repeated on through the line ends (autowrap at the surface's own edge) paints them all,
    // where the terminal repeats as xterm does (tmux stops a repeat at the line's end).
    void RepeatBlanksAcrossRows(std::array<bool, kScreenCells>& changed)
    {
        if (rep.empty() || !rep_wide || !wraps || COLS != kScreenCols)
            return;
        for (int i = 0; i < kScreenCells;) {
            const size_t at = static_cast<size_t>(i);
            if (!changed[at] || !Blank(want_glyph[at])) {
                ++i;
                continue;
            }
            const int bg = want_pen[at].bg;
            int last = i, j = i;
            while (j + 1 < kScreenCells && Blank(want_glyph[static_cast<size_t>(j + 1)]) &&
                   want_pen[static_cast<size_t>(j + 1)].bg == bg) {
                ++j;
                if (changed[static_cast<size_t>(j)])
                    last = j;
            }
            const int rows = last / kScreenCols - i / kScreenCols;
            if (rows >= 2) {
                const int r = i / kScreenCols + 1, c = i % kScreenCols + 1;
                MoveTo(r, c);
                UsePen(want_pen[at], true);
                buf += " " + Param(rep, 'x', last - i + 1).substr(1);
                for (int k = i; k <= last; ++k)
                    changed[static_cast<size_t>(k)] = false;
                if ((last + 1) % kScreenCols == 0) {
                    row = col = -1; // a pending wrap
                } else {
                    row = (last + 1) / kScreenCols + 1;
                    col = (last + 1) % kScreenCols + 1;
                }
            }
            i = j + 1;
        }
    }

    // Bytes that rewriting the unchanged cells a..b (inclusive) would cost, pen changes
    // included, starting from the pen the terminal holds after cell a - 1.
    size_t RewriteCost(int r, int a, int b, Pen at, bool acs) const
    {
        size_t cost = 0;
        for (int c = a; c <= b; ++c) {
            const Glyph& g = want_glyph[Index(r, c)];
            const Pen& p = want_pen[Index(r, c)];
            const bool blank = Blank(g);
            if (!(p == at || (blank && p.bg == at.bg))) {
                cost += 8;
                at = p;
            }
            if (g.acs != acs) {
                cost += 3;
                acs = g.acs;
            }
            cost += GlyphBytes(g).size();
        }
        return cost;
    }

    void PaintRow(int r, const std::array<bool, kScreenCells>& changed)
    {
        int first = 0;
        for (int c = 1; c <= kScreenCols && first == 0; ++c)
            if (changed[Index(r, c)])
                first = c;
        if (first == 0)
            return;
        // The blank tail of the row, all in one background: erased in one go where it pays.
        int limit = kScreenCols + 1;
        // Erasing to the end of the line would colour the cells right of the surface too.
        if (erase_ok && !el.empty() && COLS == kScreenCols) {
            int tail = kScreenCols + 1;
            const int bg = want_pen[Index(r, kScreenCols)].bg;
            while (tail > 1 && Blank(want_glyph[Index(r, tail - 1)]) &&
                   want_pen[Index(r, tail - 1)].bg == bg)
                --tail;
            int from = 0, count = 0;
            for (int c = tail; c <= kScreenCols; ++c) {
                if (changed[Index(r, c)]) {
                    if (from == 0)
                        from = c;
                    ++count;
                }
            }
            if (from != 0 && static_cast<size_t>(count) > el.size())
                limit = from;
        }
        int c = first;
        while (c < limit) {
            if (!changed[Index(r, c)]) {
                ++c;
                continue;
            }
            // A run: changed cells, and unchanged gaps when rewriting them is cheaper than a move.
            int end = c;
            for (int n = c + 1; n < limit; ++n) {
                if (!changed[Index(r, n)])
                    continue;
                const int gap = n - end - 1;
                if (gap > 0) {
                    const size_t move = MoveFrom(r, end + 1, r, n).size();
                    const Pen& at = want_pen[Index(r, end)];
                    if (RewriteCost(r, end + 1, n - 1, at, want_glyph[Index(r, end)].acs) > move)
                        break;
                }
                end = n;
            }
            PaintRun(r, c, end);
            c = end + 1;
        }
        if (limit <= kScreenCols) {
            MoveTo(r, limit);
            UsePen(want_pen[Index(r, limit)], true);
            buf += el;
        }
    }

    void PaintRun(int r, int a, int b)
    {
        for (int c = a; c <= b;) {
            const size_t i = Index(r, c);
            const Glyph& g = want_glyph[i];
            const Pen& p = want_pen[i];
            int same = 1; // cells from c on that look the same
            while (c + same <= b && want_pen[i + static_cast<size_t>(same)] == p &&
                   want_glyph[i + static_cast<size_t>(same)].ch == g.ch &&
                   want_glyph[i + static_cast<size_t>(same)].acs == g.acs)
                ++same;
            // A stretch of one glyph: erased (blanks, where erasing gives their colour), or
            // repeated, whichever is shorter than writing it out.
            const size_t plain = static_cast<size_t>(same - 1) * GlyphBytes(g).size();
            std::string erase, repeat;
            if (Blank(g) && erase_ok && !ech.empty() && same >= 4 && c + same <= kScreenCols)
                erase = Param(ech, same) + MoveFrom(r, c, r, c + same);
            if (!rep.empty() && !g.acs && (g.ch < 0x80 || rep_wide) && same >= 3)
                repeat = Param(rep, 'x', same).substr(1);
            const bool use_erase =
                !erase.empty() && erase.size() < plain + 1 &&
                (repeat.empty() || erase.size() < repeat.size() + GlyphBytes(g).size());
            if (use_erase) {
                if (row != r || col != c)
                    MoveTo(r, c);
                UsePen(p, true);
                buf += Param(ech, same);
                c += same;
                continue;
            }
            if (!repeat.empty() && repeat.size() < plain) {
                Write(r, c);
                buf += repeat;
                for (int k = 1; k < same; ++k)
                    Advance();
                c += same;
                continue;
            }
            Write(r, c);
            ++c;
        }
    }
};

Painter::Painter(FILE* out) : impl_(std::make_unique<Impl>(out)) {}

Painter::~Painter() = default;

void Painter::Paint(const Screen& screen, const std::array<Glyph, 256>& glyphs)
{
    impl_->Paint(screen, glyphs);
}

void Painter::Invalidate()
{
    impl_->known = false;
    impl_->pen_known = false;
    impl_->row = impl_->col = -1;
}

void Painter::Plain()
{
    Impl& d = *impl_;
    std::string seq;
    if (!d.pen_known || !(d.pen == Pen{}) || d.acs_on)
        seq = d.sgr0;
    if (d.acs_on && d.sgr0.find(d.rmacs) == std::string::npos)
        seq += d.rmacs;
    d.pen = Pen{};
    d.pen_known = true;
    d.acs_on = false;
    if (!seq.empty()) {
        std::fwrite(seq.data(), 1, seq.size(), d.out);
        std::fflush(d.out);
    }
}

size_t Painter::LastFrameBytes() const { return impl_->last_bytes; }

} // namespace zorbix
