// Another program changes the database under a running zorbix: a second zorbix on the same
// design, or recfield. The stale view's next record write is refused with a notice, and the
// record stays as the other program left it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/zorbix_session.h"

namespace zorbix::test {
namespace {

const std::string kBlock = "\xE2\x96\x88";
const std::string kNotice = "Another program changed SAMPLE.FLD";

std::string RecordOf(const std::string& name)
{
    const std::string fld = ReadFile("SAMPLE.FLD");
    for (size_t at = 0; at + 135 <= fld.size(); at += 135) {
        std::string field = fld.substr(at + 4, 16);
        if (field.substr(0, field.find_last_not_of(' ') + 1) == name)
            return fld.substr(at, 135);
    }
    return "";
}

std::unique_ptr<TmuxSession> Start(const std::string& folder)
{
    return std::make_unique<TmuxSession>(
        folder, "sh -c 'XDG_STATE_HOME=" + folder + "/.state " + ZORBIX_BIN +
                    "; echo \"[zorbix exited $?]\"; exec sleep 600'");
}

void Menu(TmuxSession& t, const std::string& group, const std::string& command)
{
    t.Keys({"F1"});
    ASSERT_TRUE(t.WaitForText("Main Menu")) << t.Capture();
    t.Keys({group});
    t.Keys({command});
}

void To(TmuxSession& t, int row, int col)
{
    for (int i = 1; i < row; ++i)
        t.Keys({"Down"});
    for (int i = 1; i < col; ++i)
        t.Keys({"Right"});
    ASSERT_TRUE(t.WaitForRow(25, "Row = " + std::to_string(row) + " ")) << t.Capture();
    ASSERT_TRUE(t.WaitForRow(25, "Col = " + std::to_string(col) + " ")) << t.Capture();
}

// NAME placed at row 5, column 20 with F2 and the design saved as SAMPLE.SCR.
void PlaceNameAndSave(TmuxSession& t)
{
    To(t, 5, 20);
    t.Keys({"F2"});
    ASSERT_TRUE(t.WaitForText("Select")) << t.Capture();
    t.Keys({"N"});
    t.Keys({"Enter"}); // the field NAME
    ASSERT_TRUE(t.WaitForText("Insert")) << t.Capture();
    t.Keys({"Enter"}); // Insert
    ASSERT_TRUE(t.WaitForRow(25, "F3 = Disp Info :NAME")) << t.Capture();
    ASSERT_EQ(RecordOf("NAME").substr(77, 4), "5 20");
    Menu(t, "1", "2");
    ASSERT_TRUE(t.WaitForText("Save this Screen as ...")) << t.Capture();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor([] { return ReadFile("SAMPLE.SCR").size() == 2080; })) << t.Capture();
}

TEST(TwoProgramsE2e, AStaleViewOfASecondZorbixDoesNotWriteOverTheFirstOnesChange)
{
    Zorbix a;
    a.ReachEditor();
    PlaceNameAndSave(a.tmux);

    // The second program loads the saved design: NAME at row 5 for it too.
    auto b = Start(a.dir.Path());
    ASSERT_TRUE(b->WaitForText("SELECT")) << b->Capture();
    b->Keys({"S"});
    ASSERT_TRUE(b->WaitForText("open in another ZORBIX")) << b->Capture();
    b->Keys({"Space"});
    ASSERT_TRUE(b->WaitForRow(25, "ESC = cmds")) << b->Capture();
    Menu(*b, "1", "1");
    ASSERT_TRUE(b->WaitForText("SAMPLE  .SCR")) << b->Capture();
    b->Keys({"Enter"});
    ASSERT_TRUE(b->WaitFor([&] { return b->Row(5).find(kBlock) != std::string::npos; }))
        << b->Capture();

    // The first inserts a line at the top: NAME moves to row 6, in its record too.
    a.tmux.Keys({"Up", "Up", "Up", "Up"});
    ASSERT_TRUE(a.tmux.WaitForRow(25, "Row = 1 ")) << a.tmux.Capture();
    Menu(a.tmux, "2", "3");
    ASSERT_TRUE(a.tmux.WaitFor([] { return RecordOf("NAME").substr(77, 4) == "6 20"; }))
        << a.tmux.Capture();

    // The second, where its view still shows NAME, takes it off: refused, said, not written.
    To(*b, 5, 20);
    ASSERT_TRUE(b->WaitForRow(25, "F3 = Disp Info :NAME")) << b->Capture();
    b->Keys({"F4"});
    ASSERT_TRUE(b->WaitForText(kNotice)) << b->Capture();
    EXPECT_EQ(RecordOf("NAME").substr(77, 4), "6 20");
    b->Keys({"Space"});
    // read again: nothing of NAME is at row 5 any more for the second program
    ASSERT_TRUE(b->WaitFor([&] { return b->Capture().find(kNotice) == std::string::npos; }));
    ASSERT_TRUE(b->WaitForRow(25, "ESC = cmds")) << b->Capture();
    EXPECT_EQ(b->Row(25).find("F3 = Disp Info"), std::string::npos) << b->Capture();
    EXPECT_EQ(RecordOf("NAME").substr(77, 4), "6 20");
}

TEST(TwoProgramsE2e, RecfieldUnderARunningZorbix)
{
    struct Case {
        const char* what;
        std::string command; // recfield's arguments after its name, on SAMPLE.FLD
        bool refused;
    };
    const Case cases[] = {
        {"delete", "delete SAMPLE.FLD NAME", true},
        {"change of the format", "change SAMPLE.FLD NAME --format @@@@@@@@@@@@ --length 12 --force",
         true},
        {"add of another field", "add SAMPLE.FLD --name EMAIL --format @@@@@@@@@@", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zorbix z;
        z.ReachEditor();
        PlaceNameAndSave(z.tmux);
        int status = 0;
        Shell("cd '" + z.dir.Path() + "' && " + RECFIELD_BIN + " " + c.command + " 2>&1", &status);
        ASSERT_EQ(status, 0);
        const std::string before = ReadFile("SAMPLE.FLD");
        z.tmux.Keys({"F4"}); // the cursor is still on NAME's first block
        if (c.refused) {
            ASSERT_TRUE(z.tmux.WaitForText(kNotice)) << z.tmux.Capture();
            EXPECT_EQ(ReadFile("SAMPLE.FLD"), before);
            z.tmux.Keys({"Space"});
        } else {
            ASSERT_TRUE(z.tmux.WaitFor([] { return RecordOf("NAME").substr(77, 4) == "0 0 "; }))
                << z.tmux.Capture();
            EXPECT_EQ(z.tmux.Capture().find(kNotice), std::string::npos);
        }
        ASSERT_TRUE(z.tmux.WaitForRow(25, "ESC = cmds")) << z.tmux.Capture();
    }
}

} // namespace
} // namespace zorbix::test
