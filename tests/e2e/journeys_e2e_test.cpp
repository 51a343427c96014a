// Whole journeys through the real program: what the user sees and what lands in the files.
#include <gtest/gtest.h>
#include <string>

#include "e2e/zorbix_session.h"
#include "support/temp_dir.h"

namespace zorbix::test {
namespace {

const std::string kBlock = "\xDB";

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The 135-byte record of the field named `name` in SAMPLE.FLD.
std::string FieldRecordNamed(const std::string& name)
{
    const std::string fld = ReadFile("SAMPLE.FLD");
    for (size_t at = 0; at + 135 <= fld.size(); at += 135) {
        std::string field = fld.substr(at + 4, 16);
        if (field.substr(0, field.find_last_not_of(' ') + 1) == name)
            return fld.substr(at, 135);
    }
    return "";
}

void Menu(Zorbix& z, const std::string& group, const std::string& command)
{
    z.tmux.Keys({"F1"});
    ASSERT_TRUE(z.tmux.WaitForText("Main Menu")) << z.tmux.Capture();
    z.tmux.Keys({group});
    ASSERT_TRUE(z.tmux.WaitForText("[Menu]")) << z.tmux.Capture();
    z.tmux.Keys({command});
}

// The typical road: a field placed at row 5, column 20, the SUB generated, the design saved
// and loaded back.
TEST(Journey, PlaceAFieldGenerateTheSubSaveAndLoad)
{
    Zorbix z;
    z.ReachEditor();
    for (int i = 0; i < 4; ++i)
        z.tmux.Keys({"Down"});
    for (int i = 0; i < 19; ++i)
        z.tmux.Keys({"Right"});
    ASSERT_TRUE(z.tmux.WaitForRow(25, "Col = 20")) << z.tmux.Capture();
    EXPECT_NE(z.tmux.Row(25).find("Row = 5"), std::string::npos);

    z.tmux.Keys({"F2"});
    ASSERT_TRUE(z.tmux.WaitForText("ADDRESS")) << z.tmux.Capture();
    z.tmux.Keys({"N"});
    z.tmux.Keys({"Enter"});
    ASSERT_TRUE(z.tmux.WaitForText("Insert")) << z.tmux.Capture();
    EXPECT_NE(z.tmux.Capture().find("NAME"), std::string::npos);
    z.tmux.Keys({"Enter"}); // Insert is the bar's first choice
    ASSERT_TRUE(z.tmux.WaitForRow(25, "F3 = Disp Info :NAME")) << z.tmux.Capture();
    EXPECT_EQ(z.tmux.Row(5).substr(19, 24 * 3), Repeat("\xE2\x96\x88", 24)); // UTF-8 blocks

    Menu(z, "1", "4");
    ASSERT_TRUE(z.tmux.WaitForText("Screen sub to create is ...")) << z.tmux.Capture();
    z.tmux.Literal("MYSCR");
    z.tmux.Keys({"Enter"});
    ASSERT_TRUE(z.tmux.WaitForText("Title this program ...")) << z.tmux.Capture();
    z.tmux.Literal("Customers");
    z.tmux.Keys({"Enter"});
    ASSERT_TRUE(z.tmux.WaitFor([] { return ReadFile("MYSCR.bas").size() > 0; }));
    EXPECT_EQ(ReadFile("MYSCR.bas"), "  sub MYSCR.frame static\r\n"
                                     "        pnc \"" +
                                         Repeat(kBlock, 24) +
                                         "\",5,20,fg,bg\r\n"
                                         "  end sub ' MYSCR\r\n");

    Menu(z, "1", "2");
    ASSERT_TRUE(z.tmux.WaitForText("Save this Screen as ...")) << z.tmux.Capture();
    z.tmux.Keys({"Enter"});
    ASSERT_TRUE(z.tmux.WaitFor([] { return ReadFile("SAMPLE.SCR").size() == 2080; }))
        << z.tmux.Capture();
    const std::string scr = ReadFile("SAMPLE.SCR");
    EXPECT_EQ(scr.substr(4 * 80, 80),
              std::string(19, ' ') + Repeat(kBlock, 24) + std::string(37, ' '));
    EXPECT_EQ(scr.substr(25 * 80, 80), "SAMPLE.FLD" + std::string(70, ' '));
    const std::string record = FieldRecordNamed("NAME");
    ASSERT_EQ(record.size(), 135u);
    EXPECT_EQ(record.substr(77, 4), "5 20");

    Menu(z, "2", "8"); // Clear
    ASSERT_TRUE(
        z.tmux.WaitFor([&] { return z.tmux.Row(5).find("\xE2\x96\x88") == std::string::npos; }));
    Menu(z, "1", "1"); // Load
    ASSERT_TRUE(z.tmux.WaitForText("SAMPLE  .SCR")) << z.tmux.Capture();
    z.tmux.Keys({"Enter"});
    ASSERT_TRUE(z.tmux.WaitFor([&] {
        return z.tmux.Row(5).find("\xE2\x96\x88") != std::string::npos;
    })) << z.tmux.Capture();
    for (int i = 0; i < 4; ++i)
        z.tmux.Keys({"Right"}); // the cursor is still on row 5, column 20: onto the field
    ASSERT_TRUE(z.tmux.WaitForRow(25, "F3 = Disp Info :NAME")) << z.tmux.Capture();

    // Saved under another name, it loads back with the database it names.
    Menu(z, "1", "2");
    ASSERT_TRUE(z.tmux.WaitForText("Save this Screen as ...")) << z.tmux.Capture();
    z.tmux.Keys({"C-e"});
    z.tmux.Literal("CUST");
    z.tmux.Keys({"Enter"});
    ASSERT_TRUE(z.tmux.WaitFor([] { return ReadFile("CUST.SCR").size() == 2080; }))
        << z.tmux.Capture();
    Menu(z, "2", "8"); // Clear
    ASSERT_TRUE(
        z.tmux.WaitFor([&] { return z.tmux.Row(5).find("\xE2\x96\x88") == std::string::npos; }));
    Menu(z, "1", "1");
    ASSERT_TRUE(z.tmux.WaitForText("CUST    .SCR")) << z.tmux.Capture();
    z.tmux.Keys({"Enter"}); // the first name
    ASSERT_TRUE(z.tmux.WaitFor([&] {
        return z.tmux.Row(5).find("\xE2\x96\x88") != std::string::npos;
    })) << z.tmux.Capture();
    EXPECT_EQ(z.tmux.Capture().find("have't"), std::string::npos);
    ASSERT_TRUE(z.tmux.WaitForRow(25, "F3 = Disp Info :NAME")) << z.tmux.Capture();
}

TEST(Journey, DrawABoxAndSaveIt)
{
    Zorbix z;
    z.ReachEditor();
    z.tmux.Keys({"Down"});
    z.tmux.Literal("Name");
    Menu(z, "3", "1"); // Draw, Box
    ASSERT_TRUE(z.tmux.WaitForText("Y/N")) << z.tmux.Capture();
    z.tmux.Keys({"Y"});
    ASSERT_TRUE(z.tmux.WaitForRow(25, "Draw")) << z.tmux.Capture();
    // The anchor is at row 2, column 5; the opposite corner 3 rows down, 10 columns right.
    for (int i = 0; i < 3; ++i)
        z.tmux.Keys({"Down"});
    for (int i = 0; i < 10; ++i)
        z.tmux.Keys({"Right"});
    ASSERT_TRUE(z.tmux.WaitForRow(25, "Col = 15")) << z.tmux.Capture();
    z.tmux.Keys({"Enter"});
    ASSERT_TRUE(z.tmux.WaitForText("Select From List and Press Enter")) << z.tmux.Capture();
    z.tmux.Keys({"Enter"}); // the first style: single lines
    ASSERT_TRUE(z.tmux.WaitForRow(25, "ESC = cmds")) << z.tmux.Capture();
    Menu(z, "1", "2");
    ASSERT_TRUE(z.tmux.WaitForText("Save this Screen as ...")) << z.tmux.Capture();
    z.tmux.Keys({"Enter"});
    ASSERT_TRUE(z.tmux.WaitFor([] { return ReadFile("SAMPLE.SCR").size() == 2080; }));
    const std::string scr = ReadFile("SAMPLE.SCR");
    EXPECT_EQ(scr.substr(80, 16), "Name\xDA" + std::string(9, '\xC4') + "\xBF ");
    EXPECT_EQ(scr.substr(2 * 80 + 4, 11), "\xB3" + std::string(9, ' ') + "\xB3");
    EXPECT_EQ(scr.substr(4 * 80 + 4, 11), "\xC0" + std::string(9, '\xC4') + "\xD9");
}

TEST(Journey, ToDosWithYesEndsCleanly)
{
    Zorbix z;
    z.ReachEditor();
    Menu(z, "5", "4");
    ASSERT_TRUE(z.tmux.WaitForText("Have you SAVE'd your screen")) << z.tmux.Capture();
    z.tmux.Keys({"Y"});
    EXPECT_EQ(z.WaitForExit(), 0) << z.tmux.Capture();
    EXPECT_EQ(z.tmux.Format("#{alternate_on}"), "0");
    EXPECT_EQ(z.tmux.Format("#{cursor_flag}"), "1");
}

TEST(Journey, FailedHandOverKeepsTheDesign)
{
    // A PATH of the system's folders alone: the user's own may hold folders it cannot search,
    // which make the reason "Permission denied".
    Zorbix z("", "", "PATH=/usr/bin:/bin");
    z.ReachEditor();
    z.tmux.Literal("keep me");
    Menu(z, "5", "2");
    ASSERT_TRUE(z.tmux.WaitForText("(Y/N)")) << z.tmux.Capture();
    z.tmux.Keys({"Y"});
    ASSERT_TRUE(z.tmux.WaitForText("Cannot start tamrix71: No such file or directory"))
        << z.tmux.Capture();
    z.tmux.Keys({"Space"});
    ASSERT_TRUE(z.tmux.WaitForRow(25, "ESC = cmds")) << z.tmux.Capture();
    EXPECT_EQ(z.tmux.Row(1).substr(0, 7), "keep me");
}

// A node of index 2 whose child points back at the root, damaged while the program runs
// (a damaged index is refused at opening): F2 ends the program with the message on
// standard error, after the terminal is restored, and the next line names the repair.
TEST(Journey, CorruptIndexEndsWithTheMessage)
{
    Zorbix z;
    z.ReachEditor();
    std::string f2 = ReadFile("SAMPLE.F2");
    ASSERT_GE(f2.size(), 2u * 26);
    f2[26 + 16] = 1; // node 2's left child: node 1
    f2[26 + 17] = 0;
    WriteFile("SAMPLE.F2", f2);
    z.tmux.Keys({"F2"});
    EXPECT_EQ(z.WaitForExit(), 1) << z.tmux.Capture();
    const std::string text = z.tmux.Capture();
    const size_t message = text.find("Error: KUL Index Corrupt\n");
    ASSERT_NE(message, std::string::npos) << text;
    EXPECT_EQ(text.find("To rebuild the key index from the field records: recfield repair "
                        "SAMPLE.FLD",
                        message),
              message + 25)
        << text;
    EXPECT_EQ(z.tmux.Format("#{alternate_on}"), "0");
}

} // namespace
} // namespace zorbix::test
