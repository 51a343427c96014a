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

TEST(Journey, TryTheFormTypesIntoAPlacedFieldAndKeepsNothing)
{
    Zorbix z;
    z.ReachEditor();
    for (int i = 0; i < 4; ++i)
        z.tmux.Keys({"Down"});
    for (int i = 0; i < 19; ++i)
        z.tmux.Keys({"Right"});
    ASSERT_TRUE(z.tmux.WaitForRow(25, "Col = 20")) << z.tmux.Capture();
    z.tmux.Keys({"F2"});
    ASSERT_TRUE(z.tmux.WaitForText("ADDRESS")) << z.tmux.Capture();
    z.tmux.Keys({"N"});
    z.tmux.Keys({"Enter"});
    ASSERT_TRUE(z.tmux.WaitForText("Insert")) << z.tmux.Capture();
    z.tmux.Keys({"Enter"});
    ASSERT_TRUE(z.tmux.WaitForRow(25, "F3 = Disp Info :NAME")) << z.tmux.Capture();
    const std::string fld = ReadFile("SAMPLE.FLD");
    const std::string design_row = z.tmux.Row(5);
    ASSERT_EQ(design_row.substr(19, 24 * 3), Blocks(24));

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

} // namespace
} // namespace zorbix::test
