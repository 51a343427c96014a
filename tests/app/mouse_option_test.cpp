// `--no-mouse` on the command line: the full-screen program without the mouse.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/cli.h"
#include "run_binary.h"

namespace zorbix {
namespace {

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
        if (c.action == Action::FullScreen) {
            EXPECT_EQ(line.full_screen.mouse, c.mouse);
        }
    }
}

TEST(MouseOption, TheUsageTextTellsOfIt)
{
    const test::Ran ran = test::RunBinary(ZORBIX_PATH, {"--help"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_NE(ran.out.find("zorbix [--no-mouse]"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("ZORBIX_MOUSE=0"), std::string::npos) << ran.out;
}

} // namespace
} // namespace zorbix
