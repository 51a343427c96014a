// `--no-mouse` on the command line: the full-screen program without the mouse.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/mouse_choice.h"
#include "run_binary.h"

namespace zorbix {
namespace {

// Calls the parser directly, without starting a program. Giving the option twice is allowed, but
// it takes no value, so --no-mouse=1 is an error.
TEST(MouseOption, ParsedForTheFullScreenProgramOnly)
{
    struct Case {
        std::vector<std::string> args;
        Action action;
        bool mouse;
    };
    const Case cases[] = {
        {{}, Action::FullScreen, true},
        {{"--no-mouse"}, Action::FullScreen, false},
        {{"--no-mouse", "--no-mouse"}, Action::FullScreen, false},
        {{"--no-mouse", "--version"}, Action::Version, false},
        {{"--no-mouse", "--bogus"}, Action::UsageError, false},
        {{"--mouse"}, Action::UsageError, true},
        {{"--no-mouse=1"}, Action::UsageError, true},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args)
            shown += " " + arg;
        SCOPED_TRACE(shown);
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action);
        // The mouse setting matters to the full-screen program alone, so for other actions the
        // table's last column is not compared.
        if (c.action == Action::FullScreen) {
            EXPECT_EQ(line.full_screen.mouse, c.mouse);
        }
    }
}

// The rows fix an order of precedence: --no-mouse first, then ZORBIX_MOUSE, then the signs of GNU
// screen. With sty empty, a TERM of screen means GNU screen unless tmux is set; with sty set, the
// mouse is off even if tmux is set too.
TEST(MouseOption, OffUnderGnuScreenUnlessAskedFor)
{
    struct Case {
        const char* name;
        bool option;
        const char *zorbix_mouse, *sty, *tmux, *term;
        bool wanted;
    };
    const Case cases[] = {
        {"plain xterm", true, "", "", "", "xterm-256color", true},
        {"--no-mouse", false, "", "", "", "xterm-256color", false},
        {"ZORBIX_MOUSE=0", true, "0", "", "", "xterm", false},
        {"inside screen", true, "", "1234.pts-0.host", "", "screen", false},
        {"screen's own terminal type", true, "", "1.x", "", "screen.xterm-256color", false},
        {"TERM=screen without tmux (screen over ssh)", true, "", "", "", "screen-256color", false},
        {"tmux's TERM=screen", true, "", "", "/tmp/tmux-0/default,1,0", "screen", true},
        {"tmux inside screen", true, "", "1.x", "/tmp/t,1,0", "tmux-256color", false},
        {"asked for under screen", true, "1", "1.x", "", "screen", true},
        {"--no-mouse wins over ZORBIX_MOUSE=1", false, "1", "1.x", "", "screen", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The values go by position, and the four texts have the same type, so a swapped pair
        // would still compile.
        const MouseSettings settings{c.option, c.zorbix_mouse, c.sty, c.tmux, c.term};
        EXPECT_EQ(MouseWanted(settings), c.wanted);
    }
}

TEST(MouseOption, TheUsageTextTellsOfIt)
{
    const test::Ran ran = test::RunBinary(ZORBIX_PATH, {"--help"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_NE(ran.out.find("zorbix [--no-mouse]"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("ZORBIX_MOUSE=0"), std::string::npos) << ran.out;
    // Searched for as one piece, so a new line break or wording inside this sentence of the usage
    // text fails the test.
    EXPECT_NE(ran.out.find("GNU screen it is left there unless ZORBIX_MOUSE=1"), std::string::npos)
        << ran.out;
}

} // namespace
} // namespace zorbix
