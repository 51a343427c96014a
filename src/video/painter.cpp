#include "video/painter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <termios.h>
#include <cwchar>
#include <map>
#include <unordered_map>
#include <poll.h>
#include <unistd.h>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace zorbix {

// A string capability without its padding ("$<2>"): nobody pads for an emulator.
std::string TerminalString(const char* name)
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

namespace {

// DOS colour numbers to ANSI ones.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool Flag(const char* name)
{
    std::string key = name;
    return tigetflag(key.data()) > 0;
}

// A capability with parameters, expanded once for each set of them: the expansion parses the
// whole string each time, and a frame weighs many moves.
class Parametrised {
  public:
    Parametrised() = default;
    explicit Parametrised(std::string cap)
        : cap_(std::move(cap)), memo_(std::make_shared<std::unordered_map<uint32_t, std::string>>())
    {
    }
    bool empty() const { return cap_.empty(); }
    // "" where the terminal has no such capability.
    const std::string& operator()(int a, int b = 0) const
    {
        static const std::string none;
        if (cap_.empty())
            return none;
        const uint32_t key = (static_cast<uint32_t>(a) & 0xffff) << 16 | (static_cast<uint32_t>(b) & 0xffff);
        auto [at, fresh] = memo_->try_emplace(key);
        if (fresh)
            at->second = tiparm(cap_.c_str(), a, b);
        return at->second;
    }

  private:
    std::string cap_;
    std::shared_ptr<std::unordered_map<uint32_t, std::string>> memo_; // shared by copies
};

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

// Erasing gives blanks in the pen's colours (or the terminal's default foreground), but never
// bold or blinking ones: the Linux console drops the brightness.
bool Erasable(const Pen& p) { return !p.bold && !p.blink; }

} // namespace

struct Painter::Impl {
    FILE* out;
    std::string buf;
    // Capabilities.
    Parametrised cup, hpa, vpa, cuf, cub, cuu, cud, ech, rep, setaf, setab;
    std::string cuf1, cub1, cud1, cr, home, ht, el, ed, clear;
    std::string smacs, rmacs, enacs, sgr0, bold, blink;
    bool colours = false, many_colours = false, erase_ok = false;
    int tab_stops = 0; // every so many columns, where a tab moves the cursor without writing
    bool ascii_in_acs = false; // the line-drawing set leaves the space, capitals and digits alone
    std::array<bool, 128> acs_listed{}; // but those its entry lists (arrows, the block)
    // What the terminal shows, as far as known.
    bool known = false;
    std::array<Cell, kScreenCells> shown{};
    Pen pen;
    bool pen_known = false, acs_on = false;
    int row = -1, col = -1; // the cursor; -1 not known
    int changed_count = 0;  // cells the last frame changed
    std::array<int, kScreenCells> next_target{}; // the next cell painted after each, -1 none
    std::array<Pen, 256> pens{};                  // each attribute's pen

    // The glyphs and pens of the frame being painted.
    std::array<Glyph, kScreenCells> want_glyph{};
    std::array<Pen, kScreenCells> want_pen{};

    explicit Impl(FILE* stream) : out(stream)
    {
        cup = Parametrised(TerminalString("cup"));
        hpa = Parametrised(TerminalString("hpa"));
        vpa = Parametrised(TerminalString("vpa"));
        cuf = Parametrised(TerminalString("cuf"));
        cub = Parametrised(TerminalString("cub"));
        cuu = Parametrised(TerminalString("cuu"));
        cud = Parametrised(TerminalString("cud"));
        cuf1 = TerminalString("cuf1");
        cub1 = TerminalString("cub1");
        // A line feed moves straight down only where the terminal does not add a return.
        cud1 = TerminalString("cud1");
        termios modes{};
        if (cud1 == "\n" && (tcgetattr(fileno(out), &modes) != 0 ||
                              ((modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR))))
            cud1.clear();
        cr = TerminalString("cr");
        home = TerminalString("home");
        // Tabs move the cursor over cells, unless the line discipline turns them into spaces.
        ht = TerminalString("ht");
        std::string it = "it";
        tab_stops = tigetnum(it.data());
        if (ht.empty() || tab_stops <= 0 || tcgetattr(fileno(out), &modes) != 0 ||
            ((modes.c_oflag & OPOST) && (modes.c_oflag & TABDLY) == TAB3))
            tab_stops = 0;
        el = TerminalString("el");
        ed = TerminalString("ed");
        ech = Parametrised(TerminalString("ech"));
        rep = Parametrised(TerminalString("rep"));
        clear = TerminalString("clear");
        smacs = TerminalString("smacs");
        rmacs = TerminalString("rmacs");
        enacs = TerminalString("enacs");
        sgr0 = TerminalString("sgr0");
        setaf = Parametrised(TerminalString("setaf"));
        setab = Parametrised(TerminalString("setab"));
        bold = TerminalString("bold");
        blink = TerminalString("blink");
        std::string key = "colors";
        const int count = tigetnum(key.data());
        colours = !setaf.empty() && !setab.empty() && count >= 8;
        many_colours = colours && count >= 16;
        // Erased cells take the current background only where the terminal says so; without
        // colours every blank has the default background anyway.
        erase_ok = Flag("bce") || !colours;
        // REP repeats the character before it; its form must be that character, then the rest.
        if (!rep.empty() && rep('x', 5).rfind('x', 0) != 0)
            rep = Parametrised();
        for (int attr = 0; attr < 256; ++attr)
            pens[static_cast<size_t>(attr)] = MakePen(Cell{32, static_cast<uint8_t>(attr)});
        // The character-set switches (SCS or SO/SI) change letters, not the space.
        ascii_in_acs = smacs == "\x1b(0" || smacs == "\x0e";
        const std::string acsc = TerminalString("acsc");
        for (size_t i = 0; i + 1 < acsc.size(); i += 2)
            if (static_cast<unsigned char>(acsc[i]) < acs_listed.size())
                acs_listed[static_cast<unsigned char>(acsc[i])] = true;
    }

    // Repeated by REP only after a one-byte character (the line-drawing set sends letters):
    // tmux, mosh and others that claim an xterm entry repeat nothing else.
    static bool Repeatable(const Glyph& g) { return g.acs || g.ch < 0x80; }

    // A glyph that shows the same in the line-drawing set: the space, capitals, digits and most
    // punctuation, which the character-set switches leave alone, unless the set draws them
    // (arrows for + , - . and a block for 0 on the Linux console, screen and tmux).
    bool Neutral(const Glyph& g) const
    {
        return ascii_in_acs && !g.acs && g.ch >= 0x20 && g.ch <= 0x5e &&
               !acs_listed[static_cast<size_t>(g.ch)];
    }

    Pen PenOf(const Cell& cell) const { return pens[cell.attr]; }

    Pen MakePen(const Cell& cell) const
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

    // How to change the pen `at` (not known where `at_known` is false) for a cell drawn in
    // `to`. A blank too gets its own pen: terminals draw the cursor in the colours of the cell
    // under it.
    PenPlan PlanPen(const Pen& at, bool at_known, const Pen& to) const
    {
        PenPlan plan;
        plan.next = at;
        if (at_known && at == to)
            return plan;
        Pen from = at;
        if (!at_known || (from.bold && !to.bold) || (from.blink && !to.blink)) {
            plan.seq = sgr0;
            plan.reset = true;
            from = Pen{};
        }
        Pen next = from;
        std::vector<std::string> parts;
        if (colours && to.fg != from.fg) {
            parts.push_back(setaf(to.fg));
            next.fg = to.fg;
        }
        if (colours && to.bg != from.bg) {
            parts.push_back(setab(to.bg));
            next.bg = to.bg;
        }
        if (to.bold && !from.bold) {
            parts.push_back(bold);
            next.bold = true;
        }
        if (to.blink && !from.blink) {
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

    void UsePen(const Pen& to)
    {
        const PenPlan plan = PlanPen(pen, pen_known, to);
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
        std::string best = cup(r - 1, c - 1);
        auto consider = [&best](const std::string& s) {
            if (!s.empty() && (best.empty() || s.size() < best.size()))
                best = s;
        };
        if (r == 1 && c == 1)
            consider(home);
        if (at_row == r) {
            consider(Across(at_col, c));
            return best;
        }
        // Down or up first (relative where the row is known, else to the row itself), then
        // along the row.
        const std::string along = at_col == c ? std::string() : Across(at_col, c);
        if (at_col != c && along.empty())
            return best;
        auto then_along = [&](const std::string& vertical) {
            if (!vertical.empty())
                consider(vertical + along);
        };
        then_along(vpa(r - 1));
        if (at_row > 0) {
            then_along(r < at_row ? cuu(at_row - r) : cud(r - at_row));
            if (r == at_row + 1)
                then_along(cud1);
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
            consider(cuf(to - from));
        } else if (from > 0 && to < from) {
            std::string back;
            for (int i = 0; i < from - to && !cub1.empty() && i < 4; ++i)
                back += cub1;
            if (from - to <= 4)
                consider(back);
            consider(cub(from - to));
        }
        if (!cr.empty())
            consider(to == 1 ? cr : cr + cuf(to - 1));
        consider(hpa(to - 1));
        // Tab stops at their default places: on to one, or to one and a step back.
        if (from > 0 && tab_stops > 0 && to > from) {
            std::string tabs;
            for (int at = from; tabs.size() < 4 * ht.size();) {
                at = std::min(((at - 1) / tab_stops + 1) * tab_stops + 1, COLS); // the last column stops all
                tabs += ht;
                if (at == to)
                    consider(tabs);
                else if (at == to + 1 && !cub1.empty())
                    consider(tabs + cub1);
                if (at >= to)
                    break;
            }
        }
        return best;
    }

    void MoveTo(int r, int c)
    {
        buf += Move(r, c);
        row = r;
        col = c;
    }

    // Writes the cell at (r, c).
    void Write(int r, int c)
    {
        const size_t i = static_cast<size_t>(Screen::Index(r, c));
        const Glyph& g = want_glyph[i];
        if (row != r || col != c)
            MoveTo(r, c);
        UsePen(want_pen[i]);
        if (g.acs != acs_on && !Neutral(g)) {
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
        const size_t start = buf.size();
        const Pen was_pen = pen;
        const bool was_known = known, was_pen_known = pen_known, was_acs = acs_on;
        const int was_row = row, was_col = col;
        const std::array<Cell, kScreenCells> was_shown = shown;
        Compose(screen, glyphs, false);
        // Where much of the screen changes, clearing it first may be shorter.
        if (was_known && erase_ok && changed_count > kScreenCells / 5) {
            Impl cleared = *this;
            cleared.buf.resize(start);
            cleared.pen = was_pen;
            cleared.pen_known = was_pen_known;
            cleared.acs_on = was_acs;
            cleared.row = was_row;
            cleared.col = was_col;
            cleared.shown = was_shown;
            cleared.Compose(screen, glyphs, true);
            if (cleared.buf.size() < buf.size())
                *this = std::move(cleared);
        }
    }

    void Flush()
    {
        for (size_t done = 0; done < buf.size();) {
            const ssize_t put = ::write(fileno(out), buf.data() + done, buf.size() - done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0 && errno == EAGAIN) {
                pollfd ready = {fileno(out), POLLOUT, 0};
                poll(&ready, 1, 1000);
                continue;
            }
            if (put <= 0)
                break; // the terminal is gone: the next read tells
            done += static_cast<size_t>(put);
        }
        buf.clear();
    }

    // The frame as changes to what the terminal shows, or, where that is not known or
    // `clear_first`, over a screen cleared in the colour most cells have.
    void Compose(const Screen& screen, const std::array<Glyph, 256>& glyphs, bool clear_first)
    {
        for (int i = 0; i < kScreenCells; ++i) {
            want_glyph[static_cast<size_t>(i)] = glyphs[screen.cells[static_cast<size_t>(i)].ch];
            want_pen[static_cast<size_t>(i)] = PenOf(screen.cells[static_cast<size_t>(i)]);
        }
        std::array<bool, kScreenCells> changed{};
        if (!known || clear_first) {
            if (!known || !pen_known) {
                buf += sgr0;
                pen = Pen{};
                pen_known = true;
                acs_on = false;
                buf += enacs;
            }
            // Clear in the pen of the most common blank where erasing gives it, and where that
            // colours no cell outside the surface.
            const bool fill_ok = erase_ok && colours && COLS == kScreenCols && LINES == kScreenRows;
            if (fill_ok) {
                std::map<std::pair<int, int>, int> count;
                for (int i = 0; i < kScreenCells; ++i) {
                    const Pen& p = want_pen[static_cast<size_t>(i)];
                    if (Blank(want_glyph[static_cast<size_t>(i)]) && Erasable(p))
                        ++count[{p.bg, p.fg}];
                }
                Pen fill = pen;
                int most = 0;
                for (const auto& [bg_fg, n] : count)
                    if (n > most) {
                        most = n;
                        fill = Pen{bg_fg.second, bg_fg.first};
                    }
                UsePen(fill);
            } else if (pen.bg != Pen{}.bg) {
                buf += sgr0; // the default background, which only a reset gives
                pen = Pen{};
                acs_on = false;
            }
            // The whole clear, or home and an erase to the end, whichever is shorter.
            const std::string erase = ed.empty() ? std::string() : Move(1, 1) + ed;
            buf += !erase.empty() && (clear.empty() || erase.size() < clear.size()) ? erase : clear;
            row = col = 1;
            for (int i = 0; i < kScreenCells; ++i) {
                const bool blank = Blank(want_glyph[static_cast<size_t>(i)]);
                const Pen& p = want_pen[static_cast<size_t>(i)];
                changed[static_cast<size_t>(i)] =
                    !((fill_ok || !colours) && blank && Erasable(p) && p == pen);
            }
        } else {
            for (int i = 0; i < kScreenCells; ++i) {
                const Cell& was = shown[static_cast<size_t>(i)];
                const Cell& now = screen.cells[static_cast<size_t>(i)];
                if (was == now)
                    continue;
                const Glyph& g = want_glyph[static_cast<size_t>(i)];
                const Glyph& old = glyphs[was.ch];
                if (Blank(g) && Blank(old))
                    changed[static_cast<size_t>(i)] = !(PenOf(was) == PenOf(now));
                else
                    changed[static_cast<size_t>(i)] = !(was == now);
            }
        }
        changed_count = 0;
        for (bool c : changed)
            changed_count += c ? 1 : 0;
        PaintChanges(changed, screen.cursor);
        shown = screen.cells;
        known = true;
        if (screen.cursor.visible)
            MoveTo(screen.cursor.row, screen.cursor.col);
    }

    size_t Index(int r, int c) const { return static_cast<size_t>(Screen::Index(r, c)); }

    // The changed cells in the order of the screen.
    void PaintChanges(const std::array<bool, kScreenCells>& changed, const Cursor& cursor)
    {
        // Where painting goes next after each cell, to weigh the cursor's place after a run.
        next_target.fill(-1);
        int next = cursor.visible ? Screen::Index(cursor.row, cursor.col) : -1;
        for (int i = kScreenCells - 1; i >= 0; --i) {
            next_target[static_cast<size_t>(i)] = next;
            if (changed[static_cast<size_t>(i)])
                next = i;
        }
        for (int r = 1; r <= kScreenRows; ++r)
            PaintRow(r, changed, 1, kScreenCols);
    }

    // Bytes that rewriting the unchanged cells a..b (inclusive) would cost, pen changes
    // included, starting from the pen the terminal holds after cell a - 1; a glyph repeated
    // from the one before costs only a longer count.
    size_t RewriteCost(int r, int a, int b, Pen at, bool acs) const
    {
        size_t cost = 0;
        for (int c = a; c <= b;) {
            const Glyph& g = want_glyph[Index(r, c)];
            const Pen& p = want_pen[Index(r, c)];
            int same = 1;
            while (c + same <= b && want_pen[Index(r, c + same)] == p &&
                   want_glyph[Index(r, c + same)].ch == g.ch &&
                   want_glyph[Index(r, c + same)].acs == g.acs)
                ++same;
            if (!(p == at)) {
                cost += 8;
                at = p;
            }
            if (g.acs != acs && !Neutral(g)) {
                cost += 3;
                acs = g.acs;
            }
            const size_t bytes = GlyphBytes(g).size() * static_cast<size_t>(same);
            const bool repeats = !rep.empty() && Repeatable(g);
            const Glyph& before = want_glyph[Index(r, c - 1)];
            if (repeats && c > 1 && before.ch == g.ch && before.acs == g.acs &&
                want_pen[Index(r, c - 1)] == p)
                cost += std::min<size_t>(bytes, 1);
            else if (repeats && same >= 3)
                cost += std::min<size_t>(bytes, GlyphBytes(g).size() + 4);
            else
                cost += bytes;
            c += same;
        }
        return cost;
    }

    // The changed cells of row r from column `from` to `to`.
    void PaintRow(int r, const std::array<bool, kScreenCells>& changed, int from, int to)
    {
        int first = 0;
        for (int c = from; c <= to && first == 0; ++c)
            if (changed[Index(r, c)])
                first = c;
        if (first == 0)
            return;
        // The blank tail of the row, all in one pen: erased in one go where it pays.
        int limit = to + 1;
        // Erasing to the end of the line would colour the cells right of the surface too.
        if (erase_ok && !el.empty() && COLS == kScreenCols && to == kScreenCols) {
            int tail = kScreenCols + 1;
            const Pen& tail_pen = want_pen[Index(r, kScreenCols)];
            while (Erasable(tail_pen) && tail > from && Blank(want_glyph[Index(r, tail - 1)]) &&
                   want_pen[Index(r, tail - 1)] == tail_pen)
                --tail;
            int start = 0, count = 0;
            for (int c = tail; c <= kScreenCols; ++c) {
                if (changed[Index(r, c)]) {
                    if (start == 0)
                        start = c;
                    ++count;
                }
            }
            if (start != 0 && static_cast<size_t>(count) > el.size())
                limit = start;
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
        if (limit <= to) {
            MoveTo(r, limit);
            UsePen(want_pen[Index(r, limit)]);
            buf += el;
        }
    }

    // The motion from (at_row, at_col), column 81 a pending wrap, to the cell painted after
    // column `last` of row r: the next one of the run that ends at `end`, else the next change.
    size_t MoveOnCost(int at_row, int at_col, int r, int last, int end) const
    {
        const int target = last < end ? Screen::Index(r, last + 1) : next_target[Index(r, last)];
        if (target < 0)
            return 0;
        if (at_col > kScreenCols)
            at_row = at_col = -1;
        return MoveFrom(at_row, at_col, target / kScreenCols + 1, target % kScreenCols + 1).size();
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
            // A stretch of one glyph: erased (blanks, where erasing gives their colours; the
            // cursor stays at its start), or repeated, whichever is shorter than writing it out.
            const size_t plain = static_cast<size_t>(same - 1) * GlyphBytes(g).size();
            std::string repeat;
            if (!rep.empty() && Repeatable(g) && same >= 3)
                repeat = rep('x', same).substr(1);
            const size_t written = std::min(plain, repeat.empty() ? plain : repeat.size());
            if (Blank(g) && Erasable(p) && erase_ok && !ech.empty() && same >= 4) {
                const int last = c + same - 1;
                const size_t erase = ech(same).size() + MoveOnCost(r, c, r, last, b);
                if (erase < GlyphBytes(g).size() + written + MoveOnCost(r, last + 1, r, last, b)) {
                    if (row != r || col != c)
                        MoveTo(r, c);
                    UsePen(p);
                    buf += ech(same);
                    c += same;
                    continue;
                }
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

void Painter::Add(const std::string& bytes) { impl_->buf += bytes; }

void Painter::Flush() { impl_->Flush(); }

void Painter::Invalidate()
{
    impl_->known = false;
    impl_->pen_known = false;
    impl_->row = impl_->col = -1;
}

void Painter::Plain()
{
    Impl& d = *impl_;
    if (!d.pen_known || !(d.pen == Pen{}) || d.acs_on)
        d.buf += d.sgr0;
    if (d.acs_on && d.sgr0.find(d.rmacs) == std::string::npos)
        d.buf += d.rmacs;
    d.pen = Pen{};
    d.pen_known = true;
    d.acs_on = false;
    d.Flush();
}

} // namespace zorbix
