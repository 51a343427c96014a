// Try mode in the real program: a placed field typed into under its format, then Esc gives
// the design back and no file has changed.
#include <gtest/gtest.h>
#include <string>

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

INSTANTIATE_TEST_SUITE_P(Journey, TryTheForm,
                         testing::Values(Terminal{"", ""}, Terminal{"xterm", ""},
                                         Terminal{"screen", ""}, Terminal{"linux", ""},
                                         Terminal{"xterm-256color", "env -i"}));

} // namespace
} // namespace zorbix::test
