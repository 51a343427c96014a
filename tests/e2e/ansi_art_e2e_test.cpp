// `render --to ansi --utf8` shown as a user would look at it: `cat FILE.ans` in tmux and the
// same bytes in a headless xterm, every cell of the design with its character and both
// colours, under a UTF-8 locale, also with the environment cleared as over ssh.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "e2e/terminal_state.h"
#include "e2e/tmux_session.h"
#include "formats/cp437.h"
#include "support/headless_terminal.h"
#include "support/missing_tool.h"
#include "support/placeholder.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace zorbix::test {
namespace {

// A design of what a terminal could show wrong: boxes, blocks, shades, letters, the glyphs of
// the control codes (and the bytes a terminal acts on, which go out as blanks), 255 and
// column 80.
std::map<int, std::string> Design()
{
    std::string glyphs;
    for (int code = 0; code < 32; ++code)
        glyphs += static_cast<char>(code);
    glyphs += "\x7F\xFF|";
    std::string high;
    for (int code = 128; code < 208; ++code)
        high += static_cast<char>(code);
    std::string rest;
    for (int code = 208; code < 256; ++code)
        rest += static_cast<char>(code);
    return {{1, "\xC9" + std::string(78, '\xCD') + "\xBB"},
            {2, "\xBA Name: " + Blocks(20) + " \xB0\xB1\xB2" + std::string(46, ' ') + "\xBA"},
            {3, "\xC8" + std::string(78, '\xCD') + "\xBC"},
            {5, glyphs},
            {6, high},
            {7, rest},
            {25, std::string(79, 'z') + "Z"}};
}

// What the terminal must show: the design in white on blue, each byte its PC character.
TermState ExpectedArt(const std::map<int, std::string>& design)
{
    TermState state;
    for (int row = 1; row <= kScreenRows; ++row) {
        std::string line = design.count(row) ? design.at(row) : "";
        line.resize(80, ' ');
        for (int col = 1; col <= kScreenCols; ++col) {
            const auto code = static_cast<uint8_t>(line[static_cast<size_t>(col - 1)]);
            TermCell& cell = state.cells[static_cast<size_t>(Screen::Index(row, col))];
            const bool acted_on =
                code == 0 || (code >= 7 && code <= 15) || code == 26 || code == 27;
            cell.ch = acted_on ? " " : code == 255 ? "\u00A0" : Cp437ToUtf8(code);
            cell.fg = 7;
            cell.bg = 4;
        }
    }
    return state;
}

void WriteArt(const std::string& dir)
{
    std::string bytes;
    const std::map<int, std::string> design = Design();
    for (int row = 1; row <= 25; ++row) {
        std::string line = design.count(row) ? design.at(row) : "";
        line.resize(80, ' ');
        bytes += line;
    }
    std::string name = "A.FLD";
    name.resize(80, ' ');
    std::ofstream(dir + "/A.SCR", std::ios::binary) << bytes + name;
    int status = -1;
    Shell("cd '" + dir + "' && " + ZORBIX_BIN + " render A.SCR --to ansi --utf8", &status);
    ASSERT_EQ(status, 0);
}

TEST(AnsiArt, CatOfTheUtf8ArtShowsTheDesignInTmux)
{
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "environment cleared" : "environment kept");
        TempDir dir;
        WriteArt(dir.Path());
        const std::string cat =
            cleared ? "env -i TERM=tmux-256color LANG=C.UTF-8 /bin/cat A.ans" : "cat A.ans";
        TmuxSession tmux(dir.Path(), "sh -c '" + cat + "; exec sleep 600'", 80, 30);
        TermState expected = ExpectedArt(Design());
        std::string difference;
        const bool shown = tmux.WaitFor([&] {
            const TermState pane = ReadPane(tmux);
            expected.cursor_visible = pane.cursor_visible; // where cat leaves it is no matter
            expected.cursor_row = pane.cursor_row;
            expected.cursor_col = pane.cursor_col;
            difference = Difference(expected, pane);
            return difference.empty();
        });
        EXPECT_TRUE(shown) << difference;
    }
}

TEST(AnsiArt, TheUtf8ArtShowsTheDesignInAHeadlessXterm)
{
    SKIP_WHEN_MISSING(ReplayMissing());
    TempDir dir;
    WriteArt(dir.Path());
    std::ifstream file(dir.Path() + "/A.ans", std::ios::binary);
    PtyRecording recording;
    recording.raw.assign(std::istreambuf_iterator<char>(file), {});
    recording.ends.push_back(recording.raw.size());
    std::string error;
    const std::vector<TermState> shown = ParseScreensText(ReplayInXterm(recording, 80, 30, &error));
    ASSERT_EQ(error, "");
    ASSERT_EQ(shown.size(), 1u);
    TermState expected = ExpectedArt(Design());
    expected.cursor_visible = shown[0].cursor_visible;
    expected.cursor_row = shown[0].cursor_row;
    expected.cursor_col = shown[0].cursor_col;
    EXPECT_EQ(Difference(expected, shown[0]), "");
}

} // namespace
} // namespace zorbix::test
