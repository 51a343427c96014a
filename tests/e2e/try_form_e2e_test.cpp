// Try mode in the real program: a placed field typed into under its format, then Esc gives
// the design back and no file has changed.
#include <gtest/gtest.h>
#include <string>

#include "e2e/terminal_state.h"
#include "e2e/zorbix_session.h"
#include "support/temp_dir.h"

namespace zorbix::test {
namespace {

std::string Blocks(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "\xE2\x96\x88"; // the full block in UTF-8
    return out;
}

struct Terminal {
    const char* term; // "" for tmux's own
    const char* env;  // before the program: "env -i" starts it with nothing but TERM, as ssh may
};

class TryTheForm : public testing::TestWithParam<Terminal> {};

TEST_P(TryTheForm, TypesIntoAPlacedFieldAndKeepsNothing)
{
    Zorbix z(GetParam().term, "", GetParam().env);
    z.ReachEditor();
    // row 5 by Enter, column 20 by two tabs and three steps right
    z.tmux.Keys({"Enter", "Enter", "Enter", "Enter", "Tab", "Tab", "Right", "Right", "Right"});
    ASSERT_TRUE(z.tmux.WaitForRow(25, "Col = 20")) << z.tmux.Capture();
    z.tmux.Keys({"F2"});
    ASSERT_TRUE(z.tmux.WaitForText("ADDRESS")) << z.tmux.Capture();
    z.tmux.Keys({"N", "Enter"}); // the field list lands on NAME; its form, then Insert
    ASSERT_TRUE(z.tmux.WaitForText("Insert")) << z.tmux.Capture();
    z.tmux.Keys({"Enter"});
    ASSERT_TRUE(z.tmux.WaitForRow(25, "F3 = Disp Info :NAME")) << z.tmux.Capture();
    const std::string fld = ReadFile("SAMPLE.FLD");
    const std::string design_row = z.tmux.Row(5);
    if (std::string(GetParam().env).empty()) { // a UTF-8 locale: the blocks as themselves
        ASSERT_EQ(design_row.substr(19, 24 * 3), Blocks(24));
    }

    z.tmux.Keys({"F10"});
    ASSERT_TRUE(z.tmux.WaitForRow(25, "Customer name")) << z.tmux.Capture();
    EXPECT_EQ(z.tmux.Row(25).substr(0, 7), " NAME  ");
    z.tmux.Literal("smith");
    ASSERT_TRUE(z.tmux.WaitForRow(5, "SMITH")) << z.tmux.Capture(); // the field's upper case
    EXPECT_EQ(z.tmux.Row(5).substr(19, 24), "SMITH" + std::string(19, ' '));
    ASSERT_TRUE(z.tmux.WaitFor([&] { return z.tmux.Format("#{cursor_x}") == "24"; }))
        << z.tmux.Format("#{cursor_x}");
    EXPECT_EQ(z.tmux.Format("#{cursor_y}"), "4");

    z.tmux.Keys({"F1"});
    ASSERT_TRUE(z.tmux.WaitForText("- TRY THE FORM -")) << z.tmux.Capture();
    z.tmux.Keys({"Enter"}); // closes the help; the field again
    ASSERT_TRUE(
        z.tmux.WaitFor([&] { return z.tmux.Capture().find("TRY THE FORM") == std::string::npos; }));
    z.tmux.Keys({"Escape"});
    ASSERT_TRUE(z.tmux.WaitForRow(25, "ESC = cmds")) << z.tmux.Capture();
    EXPECT_EQ(z.tmux.Row(5), design_row);
    EXPECT_NE(z.tmux.Row(25).find("F3 = Disp Info :NAME"), std::string::npos);
    EXPECT_EQ(ReadFile("SAMPLE.FLD"), fld);
}

// Row 25 of the pane from column `col` on, `width` cells, as text.
std::string PaneText(const TermState& pane, int col, int width)
{
    std::string text;
    for (int c = col; c < col + width; ++c)
        text += pane.cells[static_cast<size_t>(24 * 80 + c - 1)].ch;
    return text;
}

// Every cell of row 25 from `col` on, `width` cells: `fg` on `bg`, the terminal's palette
// numbers (the PC's blue 1 is its 4; a blank's foreground may be the terminal's default, and
// a cell tmux left out says nothing).
void ExpectColours(const TermState& pane, int col, int width, int fg, int bg)
{
    for (int c = col; c < col + width; ++c) {
        const TermCell& cell = pane.cells[static_cast<size_t>(24 * 80 + c - 1)];
        if (!cell.known)
            continue;
        SCOPED_TRACE(testing::Message() << "row 25 col " << c << " '" << cell.ch << "'");
        EXPECT_EQ(cell.bg, bg);
        if (cell.ch != " " || cell.fg != -1)
            EXPECT_EQ(cell.fg, fg);
    }
}

// A field placed on row 25 is edited there, beside its name, format and comment; a placeholder
// that check would report (its format narrowed by another program meanwhile) is reached and
// skipped, row 25 saying why.
TEST_P(TryTheForm, ARowTwentyFiveFieldAndOneThatCheckWouldReport)
{
    Zorbix z(GetParam().term, "", GetParam().env);
    z.ReachEditor();
    z.tmux.Keys({"Up"}); // row 1 wraps to row 25
    ASSERT_TRUE(z.tmux.WaitForRow(25, "Row = 25")) << z.tmux.Capture();
    z.tmux.Keys({"F2"});
    ASSERT_TRUE(z.tmux.WaitForText("ADDRESS")) << z.tmux.Capture();
    z.tmux.Keys({"N", "Enter"});
    ASSERT_TRUE(z.tmux.WaitForText("Insert")) << z.tmux.Capture();
    z.tmux.Keys({"Enter"});
    ASSERT_TRUE(z.tmux.WaitForRow(25, "F3 = Disp Info :NAME")) << z.tmux.Capture();
    z.tmux.Keys({"Down", "Down", "Down", "F2"}); // STATE at row 3, column 1
    ASSERT_TRUE(z.tmux.WaitForText("ADDRESS")) << z.tmux.Capture();
    z.tmux.Keys({"Z", "Enter"}); // the search stops on STATE, just before ZIP
    ASSERT_TRUE(z.tmux.WaitForText("Insert")) << z.tmux.Capture();
    z.tmux.Keys({"Enter"});
    ASSERT_TRUE(z.tmux.WaitForRow(25, "F3 = Disp Info :STATE")) << z.tmux.Capture();
    // Another program narrows STATE's format (record 5) to one place: two blocks stay.
    std::string fld = ReadFile("SAMPLE.FLD");
    ASSERT_EQ(fld.substr(4 * 135 + 4, 5), "STATE");
    fld.replace(4 * 135 + 27, 2, "@ ");
    WriteFile("SAMPLE.FLD", fld);

    z.tmux.Keys({"F10"});
    ASSERT_TRUE(z.tmux.WaitForRow(25, "STATE: the placeholder does not match")) << z.tmux.Capture();
    TermState pane = ReadPane(z.tmux);
    // NAME's 24 blocks keep columns 1-24 of row 25; the text takes the rest
    if (std::string(GetParam().env).empty() && std::string(GetParam().term) != "linux")
        EXPECT_EQ(PaneText(pane, 1, 24), Blocks(24));
    ExpectColours(pane, 1, 24, 7, 4); // the design colours, white on blue
    EXPECT_EQ(PaneText(pane, 25, 56),
              " STATE: the placeholder does not match its field record;"); // cut to the stretch
    ExpectColours(pane, 25, 56, 0, 7);
    EXPECT_FALSE(pane.cursor_visible);

    z.tmux.Keys({"Enter"}); // on to NAME, edited on row 25
    ASSERT_TRUE(z.tmux.WaitForRow(25, "Customer name")) << z.tmux.Capture();
    pane = ReadPane(z.tmux);
    EXPECT_EQ(PaneText(pane, 1, 80), std::string(24, ' ') + " NAME  " + std::string(24, '@') +
                                         "  Customer name" + std::string(10, ' '));
    ExpectColours(pane, 1, 80, 0, 7);
    EXPECT_EQ(pane.cursor_row, 25);
    EXPECT_EQ(pane.cursor_col, 1);
    z.tmux.Literal("ab");
    ASSERT_TRUE(z.tmux.WaitForRow(25, "AB")) << z.tmux.Capture();
    EXPECT_EQ(z.tmux.Row(25).substr(0, 4), "AB  ");
    EXPECT_NE(z.tmux.Row(25).find(" NAME  @@@"), std::string::npos);
    z.tmux.Keys({"Escape"});
    ASSERT_TRUE(z.tmux.WaitForRow(25, "ESC = cmds")) << z.tmux.Capture();
    EXPECT_EQ(ReadFile("SAMPLE.FLD"), fld); // nothing written
}

INSTANTIATE_TEST_SUITE_P(Journey, TryTheForm,
                         testing::Values(Terminal{"", ""}, Terminal{"xterm", ""},
                                         Terminal{"screen", ""}, Terminal{"linux", ""},
                                         Terminal{"xterm-256color", "env -i"}));

} // namespace
} // namespace zorbix::test
