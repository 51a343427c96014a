#include "video/read_term_caps.h"

#include <cstdlib>
#include <cstring>
#include <termios.h>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "video/osc52.h"
#include "video/term_param.h"

namespace zorbix {
namespace {

bool Flag(const char* name)
{
    std::string key = name;
    return tigetflag(key.data()) > 0;
}

int Number(const char* name)
{
    std::string key = name;
    return tigetnum(key.data());
}

// Whether the line-drawing set may stand in for the box pieces in a UTF-8 locale: switched by
// a character-set designation or SO/SI, and not where the curses library itself holds it broken
// under UTF-8 (NCURSES_NO_UTF8_ACS, the U8 capability, the Linux console).
bool LineSetWorksWithUtf8()
{
    if (const char* no = std::getenv("NCURSES_NO_UTF8_ACS"); no != nullptr)
        return std::atoi(no) == 0;
    if (Number("U8") > 0)
        return false;
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::strstr(term, "linux") != nullptr)
        return false;
    const std::string on = TerminalString("smacs"), off = TerminalString("rmacs");
    if (on == "\x1b(0" && off == "\x1b(B")
        return true;
    // SO/SI switch to the set that the enabling string designates.
    return on == "\x0e" && off == "\x0f" && TerminalString("enacs").find("\x1b)0") != std::string::npos;
}

} // namespace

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

std::string TerminalTypeProblem(int out_fd)
{
    const char* name = std::getenv("TERM");
    if (name == nullptr || *name == '\0')
        return "TERM is not set; ZORBIX needs a full-screen terminal, such as xterm-256color";
    const std::string type = name;
    int error = 0;
    TERMINAL* saved = cur_term;
    if (setupterm(type.c_str(), out_fd, &error) != OK)
        return "cannot use the terminal type \"" + type +
               "\": it is unknown here or cannot move the cursor; ZORBIX needs a full-screen "
               "terminal, such as xterm-256color";
    const bool usable = !TerminalString("cup").empty();
    del_curterm(cur_term);
    set_curterm(saved);
    if (!usable)
        return "cannot use the terminal type \"" + type +
               "\": it cannot move the cursor; ZORBIX needs a full-screen terminal, such as "
               "xterm-256color";
    return "";
}

TermCaps ReadTermCaps(FILE* out, bool utf8)
{
    TermCaps caps;
    for (const StringCap& cap : kStringCaps)
        caps.*cap.field = TerminalString(cap.name);
    // The clipboard only where ZORBIX_OSC52 does not turn it off.
    if (!Osc52Wanted(!caps.ms.empty(), std::getenv("ZORBIX_OSC52")))
        caps.ms.clear();
    termios modes{};
    const bool modes_known = tcgetattr(fileno(out), &modes) == 0;
    // A line feed moves straight down only where the terminal does not add a return.
    if (caps.cud1 == "\n" && (!modes_known || ((modes.c_oflag & OPOST) && (modes.c_oflag & ONLCR))))
        caps.cud1.clear();
    // Tabs move the cursor over cells, unless the line discipline turns them into spaces.
    caps.tab_stops = Number("it");
    if (caps.ht.empty() || caps.tab_stops <= 0 || !modes_known ||
        ((modes.c_oflag & OPOST) && (modes.c_oflag & TABDLY) == TAB3))
        caps.tab_stops = 0;
    caps.colours = std::max(Number("colors"), 0);
    caps.bce = Flag("bce");
    // REP repeats the character before it; its form must be that character, then the rest.
    if (!caps.rep.empty() && ExpandParams(caps.rep, 'x', 5).rfind('x', 0) != 0)
        caps.rep.clear();
    caps.width = COLS;
    caps.height = LINES;
    caps.acs_listed = AcsListed(caps.acsc);
    caps.glyphs = MakeGlyphs(caps.acsc, !caps.smacs.empty(), utf8, LineSetWorksWithUtf8());
    return caps;
}

} // namespace zorbix
