// Without a UTF-8 locale the real binary, in a headless xterm under the xterm entries (whose
// line-drawing set has no arrows and no block), shows readable stand-ins, never the set's
// letters: the start-up choice reads "Press  ^ for last v for next".
#include <cstdlib>
#include <gtest/gtest.h>

#include "e2e/terminal_state.h"
#include "support/headless_terminal.h"
#include "support/missing_tool.h"
#include "support/temp_dir.h"

namespace zorbix::test {
namespace {

std::string RowOf(const TermState& state, int row)
{
    std::string text;
    for (int col = 1; col <= kScreenCols; ++col)
        text += state.cells[static_cast<size_t>(Screen::Index(row, col))].ch;
    return text;
}

TEST(NarrowLocale, XtermShowsArrowsAsStandIns)
{
    SKIP_WHEN_MISSING(ReplayMissing());
    for (const char* term : {"xterm", "xterm-256color"}) {
        SCOPED_TRACE(term);
        TempDir dir;
        PtyOptions options;
        options.dir = dir.Path();
        options.term = term;
        options.locale = "C";
        options.env = {"XDG_STATE_HOME=" + dir.Path() + "/.state", "ESCDELAY=25"};
        const PtyRecording recording = RecordInPty({ZORBIX_BIN}, options, {});
        ASSERT_EQ(recording.error, "");
        std::string error;
        const std::vector<TermState> shown = ParseScreensText(ReplayInXterm(recording, 80, 25, &error));
        ASSERT_EQ(error, "");
        ASSERT_FALSE(shown.empty());
        const std::string prompt = RowOf(shown.back(), 25);
        EXPECT_NE(prompt.find("Press  ^ for last v for next  ENTER to select"), std::string::npos)
            << prompt;
        // The box around the choice still comes from the line-drawing set.
        EXPECT_EQ(prompt.substr(0, 3), "\u2514") << prompt;
    }
}

} // namespace
} // namespace zorbix::test
