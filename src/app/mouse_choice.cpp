#include "app/mouse_choice.h"

#include <cstdlib>

namespace zorbix {
namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

// STY names a screen session; tmux gives its panes TERM=screen too, but says so in TMUX.
bool InGnuScreen(const MouseSettings& s)
{
    return !s.sty.empty() || (s.term.rfind("screen", 0) == 0 && s.tmux.empty());
}

} // namespace

MouseSettings MouseSettingsOf(bool option)
{
    return {.option = option,
            .zorbix_mouse = Variable("ZORBIX_MOUSE"),
            .sty = Variable("STY"),
            .tmux = Variable("TMUX"),
            .term = Variable("TERM")};
}

bool MouseWanted(const MouseSettings& s)
{
    if (!s.option || s.zorbix_mouse == "0")
        return false;
    if (!s.zorbix_mouse.empty())
        return true;
    return !InGnuScreen(s);
}

} // namespace zorbix
