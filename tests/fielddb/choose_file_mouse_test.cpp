// The file chooser with the mouse: its pick list takes clicks and the wheel, a click outside
// leaves it with nothing chosen, and its message boxes close on a click.
#include <gtest/gtest.h>
#include <vector>

#include "fielddb/choose_file.h"
#include "support/recording_console.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::RowOf;

TEST(ChooseFileMouse, ClicksAndWheelChooseFromTheList)
{
    struct Case {
        const char* name;
        std::vector<Input> script;
        std::string chosen;
    };
    // three entries of 12 characters: the window lines on rows 12-14 from column 35
    const Case cases[] = {
        {"a click on the highlighted entry", {LeftClick(12, 40)}, "ADDR.FLD"},
        {"a click, then another", {LeftClick(13, 35), LeftClick(13, 47)}, "SAMPLE.FLD"},
        {"a double click", {DoubleClick(14, 36)}, "X.FLD"},
        {"a click outside leaves with nothing chosen", {LeftClick(2, 2)}, ""},
        {"so does one beside the list", {LeftClick(13, 60)}, ""},
        {"the frame is no way out", {LeftClick(11, 40), LeftClick(13, 48), kEnter}, "ADDR.FLD"},
        {"the banner below lies outside", {LeftClick(22, 40)}, ""},
        {"the wheel", {WheelDown(1, 1), WheelDown(1, 1), WheelUp(1, 1), kEnter}, "SAMPLE.FLD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        for (const char* name : {"SAMPLE.FLD", "X.FLD", "ADDR.FLD"})
            test::WriteFile(name, "");
        test::RecordingConsole r;
        for (const Input& input : c.script)
            r.keys.Push(input);
        EXPECT_EQ(ChooseFile(r.console, "*.FLD"), c.chosen);
        EXPECT_EQ(r.keys.Left(), 0u);
        ASSERT_FALSE(r.shown.empty());
        EXPECT_EQ(RowOf(r.shown[0], "ADDR    .FLD"), 12) << test::ScreenDump(r.shown[0]);
        EXPECT_EQ(r.shown[0].At(12, 35).attr, 0x4F); // the first entry highlighted
    }
}

TEST(ChooseFileMouse, NoMatchMessageClosesOnAClick)
{
    test::TempDir dir;
    test::RecordingConsole r;
    r.keys.Push(WheelDown(10, 40));
    r.keys.Push(Mouse{Mouse::Action::Release, 1, 10, 40});
    r.keys.Push(LeftClick(10, 40));
    EXPECT_EQ(ChooseFile(r.console, "*.FLD"), "");
    EXPECT_EQ(r.keys.Left(), 0u);
    ASSERT_EQ(r.shown.size(), 3u);
    EXPECT_NE(RowOf(r.shown[2], "No files could be found."), 0);
}

} // namespace
} // namespace zorbix
