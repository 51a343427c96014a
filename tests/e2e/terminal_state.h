// What a terminal shows, cell by cell, read back from tmux or from a headless terminal, and
// what it must show for one of the program's own screens under a given terminal type.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "video/screen.h"

namespace zorbix::test {

class TmuxSession;

// How a terminal type shows colours and characters.
struct TermType {
    std::string term;     // the TERM value
    int colours = 256;    // 0 (none), 8 or 256
    bool utf8 = true;     // the locale's character set is UTF-8
    std::string locale = "C.UTF-8";
    // Erases in the current background, so that tmux cannot report the colour of the erased
    // cells at a row's end (the headless terminal can).
    bool bce = false;
    bool has_shape = false; // sets the cursor's shape (terminfo Ss)
};

struct TermCell {
    std::string ch = " "; // UTF-8, or the line-drawing letter when acs
    int fg = -1, bg = -1; // palette numbers; -1 the terminal's default
    bool bold = false, blink = false, acs = false;
    bool other = false; // an attribute the program never sets: underline, dim...
    bool known = true; // false: the terminal did not tell (an erased cell tmux leaves out)
    bool operator==(const TermCell&) const = default;
};

struct TermState {
    std::array<TermCell, kScreenCells> cells{};
    int cursor_row = 0, cursor_col = 0; // 1-based
    bool cursor_visible = false;
    int cursor_shape = -1; // the cursor style last set (2 block, 4 underline, 0 none); -1 not known
    // On a terminal larger than 80 x 25: the cells outside the surface that are not blanks in
    // the default colours.
    int marked_outside = 0;
};

// The state that the program's `screen` must produce on a terminal of `type`.
TermState Expected(const Screen& screen, const TermType& type);

// tmux's `capture-pane -p -e -N` text and its cursor formats. The cells it leaves out at a
// row's end (erased ones) come back as blanks that are not `known`.
TermState ParseTmux(const std::string& capture, int cursor_x, int cursor_y, bool cursor_flag);

// What the pane of `tmux` shows now, the cursor too.
TermState ReadPane(const TmuxSession& tmux);

// The screens that the headless terminal dumped, in the text form of xterm_replay.mjs.
std::vector<TermState> ParseScreensText(const std::string& text);

// "" when `actual` shows `expected`, else a list of the first differences. A blank must have
// the background and the foreground (bold too, where bold is the bright colours) of the
// program's cell; only the default foreground is accepted in its place, since terminals that
// erase that way give it to every erased cell. An erased cell that tmux left out is a blank
// in the default colours, or with `bce` a blank of any colour.
std::string Difference(const TermState& expected, const TermState& actual, bool bce = false);

// Polls until the pane of `tmux` shows `expected`: "" then, else the last difference.
std::string WaitForPane(const TmuxSession& tmux, const TermState& expected, bool bce = false);

} // namespace zorbix::test
