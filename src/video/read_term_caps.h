// The capabilities of the terminal now set up, read from terminfo, the environment and the
// terminal's line discipline. Part of the terminal backend: the one reader of curses' tables
// for the output stage.
#pragma once

#include <cstdio>
#include <string>

#include "video/term_caps.h"

namespace zorbix {

// Why the terminal on `out_fd` cannot show the screen, before anything is drawn: no TERM, a
// TERM without a terminfo entry, or an entry without cursor addressing; "" where it can.
std::string TerminalTypeProblem(int out_fd);

// The terminal's string capability `name` without padding; "" where it has none.
std::string TerminalString(const char* name);

// After setupterm or newterm, for the terminal on `out`, in the current locale (`utf8` where
// its character set is Unicode) and at the size curses knows.
TermCaps ReadTermCaps(FILE* out, bool utf8);

} // namespace zorbix
