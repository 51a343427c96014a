// The headless xterm that the journeys read: what it reports must be what the bytes draw, or
// every journey through it proves nothing.
#include <cstdlib>
#include <gtest/gtest.h>

#include "e2e/terminal_state.h"
#include "support/headless_terminal.h"
#include "support/missing_tool.h"

namespace zorbix::test {
namespace {

// Rows and columns count from 1, as in the escape sequences, so (1, 1) is the top left cell. The
// reference points into `state`, which must outlive it.
const TermCell& CellAt(const TermState& state, int row, int col)
{
    return state.cells[static_cast<size_t>(Screen::Index(row, col))];
}

TEST(HeadlessXterm, ReportsEveryCellsColoursAttributesAndTheCursor)
{
    SKIP_WHEN_MISSING(ReplayMissing());
    // Each entry of `ends` is a length of `raw` at which a screen is reported. Two entries give
    // two screens, and the second builds on the first because the bytes run on.
    PtyRecording rec;
    rec.raw = "\x1b[?25l\x1b[4 q\x1b[1;5;37;44mA\x1b[0;4mB\x1b[0m\x1b(0q\x1b(B"
              "\x1b[38;5;201;48;5;17mC\x1b[0m\x1b[7;37;40mD\x1b[0m\x1b[2;3H";
    rec.ends.push_back(rec.raw.size());
    rec.raw += "\x1b[44m\x1b[8X\x1b[?25h\x1b[26;1H*"; // 8 cells erased in blue; a mark below row 25
    rec.ends.push_back(rec.raw.size());
    std::string error;
    // The terminal is larger than the program's 80 x 25, so the mark in row 26 lands on a real
    // cell and can be counted.
    const std::vector<TermState> shown = ParseScreensText(ReplayInXterm(rec, 90, 26, &error));
    ASSERT_EQ(error, "");
    ASSERT_EQ(shown.size(), 2u);

    const TermState& first = shown[0];
    const TermCell& a = CellAt(first, 1, 1);
    EXPECT_EQ(a.ch, "A");
    EXPECT_EQ(a.fg, 7);
    EXPECT_EQ(a.bg, 4);
    EXPECT_TRUE(a.bold && a.blink && !a.other);
    EXPECT_TRUE(CellAt(first, 1, 2).other) << "underline";
    EXPECT_EQ(CellAt(first, 1, 3).ch, "\u2500") << "the line-drawing set's q";
    EXPECT_EQ(CellAt(first, 1, 4).fg, 201);
    EXPECT_EQ(CellAt(first, 1, 4).bg, 17);
    const TermCell& reversed = CellAt(first, 1, 5); // white on black reversed: as it shows
    EXPECT_EQ(reversed.fg, 0);
    EXPECT_EQ(reversed.bg, 7);
    EXPECT_FALSE(reversed.other);
    // Nothing was drawn in column 6, so both colours are the default, reported as -1 and not as 7
    // on 0.
    EXPECT_EQ(CellAt(first, 1, 6).fg, -1);
    EXPECT_EQ(CellAt(first, 1, 6).bg, -1);
    EXPECT_FALSE(first.cursor_visible);
    EXPECT_EQ(first.cursor_shape, 4);
    EXPECT_EQ(first.cursor_row, 2);
    EXPECT_EQ(first.cursor_col, 3);
    EXPECT_EQ(first.marked_outside, 0);

    const TermState& second = shown[1];
    EXPECT_TRUE(second.cursor_visible);
    // The cursor stood at row 2, column 3, so 8 erased cells cover columns 3 to 10: this is the
    // last of them.
    const TermCell& erased = CellAt(second, 2, 10);
    EXPECT_EQ(erased.ch, " ");
    EXPECT_EQ(erased.bg, 4);
    EXPECT_EQ(erased.fg, -1) << "an erase leaves the default foreground";
    EXPECT_EQ(second.marked_outside, 1);
}

} // namespace
} // namespace zorbix::test
