// The mouse on the design surface: clicks place the cursor as the arrows would, and in draw
// mode a double click completes the figure; the style is picked with the mouse too.
#include <gtest/gtest.h>

#include "editor/draw.h"
#include "editor/edit_screen.h"
#include "support/editor_harness.h"
#include "support/scripted_keyboard.h"
#include "ui/title.h"

namespace zorbix {
namespace {

using test::Text;
using Editor = test::CommandEditor;

constexpr FigureKind kBoxKind = FigureKind::Box, kVerticalKind = FigureKind::VerticalLine,
                     kHorizontalKind = FigureKind::HorizontalLine;

std::vector<Key> NoKeys() { return {}; }

void Script(Editor& ed, const std::vector<Input>& inputs)
{
    for (const Input& input : inputs)
        ed.keys.Push(input);
}

TEST(DesignMouse, ClicksPlaceTheCursor)
{
    struct Case {
        const char* name;
        std::vector<Input> script;
        int row, col;
    };
    const Case cases[] = {
        {"a click", {LeftClick(14, 52)}, 14, 52},
        {"the corners of rows 1-24", {LeftClick(24, 80), LeftClick(1, 1), LeftClick(24, 1)}, 24, 1},
        {"row 25 is the status line", {LeftClick(14, 52), LeftClick(25, 10)}, 14, 52},
        {"beyond the surface", {LeftClick(3, 81), LeftClick(26, 3), LeftClick(3, 120)}, 1, 1},
        {"other buttons, releases and the wheel",
         {Mouse{Mouse::Action::Press, 3, 5, 5}, Mouse{Mouse::Action::Press, 2, 5, 5},
          Mouse{Mouse::Action::Release, 1, 5, 5}, WheelDown(5, 5), WheelUp(5, 5)},
         1,
         1},
        {"a double click outside draw mode only moves", {DoubleClick(7, 8)}, 7, 8},
        {"keys go on from there", {LeftClick(7, 8), kRight, kDown}, 8, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor ed;
        Script(ed, c.script);
        ed.Run(NoKeys());
        EXPECT_EQ(ed.program.editor.row, c.row);
        EXPECT_EQ(ed.program.editor.col, c.col);
        // what the user sees at the next read: the cursor there, the status line following
        const Screen& s = ed.shown.back();
        EXPECT_EQ(s.cursor.row, c.row);
        EXPECT_EQ(s.cursor.col, c.col);
        EXPECT_TRUE(s.cursor.visible);
        const std::string row = "Row = " + std::to_string(c.row) + " ";
        const std::string col = "Col = " + std::to_string(c.col) + " ";
        EXPECT_EQ(Text(s, 25, 58, static_cast<int>(row.size())), row);
        EXPECT_EQ(Text(s, 25, 69, static_cast<int>(col.size())), col);
        EXPECT_EQ(ed.Line(c.row), std::string(80, ' ')); // nothing typed
    }
}

TEST(DesignMouse, TypingAfterAClickAndTheFieldUnderIt)
{
    Editor ed;
    test::OpenFieldFile(ed.program, {{1, "NAME", "XXXXXX", 6, 20}});
    ed.commands[0] = [&] {
        ed.program.design.Write(6, 20, std::string(6, '\xDB'));
        ed.program.design.MarkField(6, 20, 6, 1); // as the load after opening leaves it
        RedrawLine(ed.program, 6);
    };
    Script(ed, {LeftClick(3, 10), Char('x'), LeftClick(6, 20)});
    ed.Run(NoKeys());
    EXPECT_EQ(ed.Line(3)[9], 'x');
    EXPECT_EQ(Text(ed.screen, 3, 10, 1), "x");
    const Screen& s = ed.shown.back();
    EXPECT_EQ(Text(s, 25, 1, 53),
              " ESC = cmds Ins=Off  F3 = Disp Info :NAME" + std::string(12, ' '));
    EXPECT_EQ(s.cursor.row, 6);
    EXPECT_EQ(s.cursor.col, 20);
}

// Box list: 5 styles, 4 rows, width 3: lines on rows 12-15 from column 39.
TEST(DesignMouse, DrawModeClicksMoveTheCornerAndADoubleClickCompletes)
{
    Editor ed;
    // the cursor to (4, 3) by clicks; Draw > Box there; the far corner by a click, then a
    // double click; the double style (4) chosen by two clicks
    ed.commands[1] = [&] { StartDraw(ed.program, kBoxKind); };
    Script(ed, {LeftClick(4, 3), Char('Y'), LeftClick(12, 30), DoubleClick(10, 20),
                LeftClick(15, 40), LeftClick(15, 41)});
    ed.Run(NoKeys());
    EXPECT_FALSE(ed.program.editor.drawing.Any());
    EXPECT_EQ(ed.program.editor.row, 10);
    EXPECT_EQ(ed.program.editor.col, 20);
    EXPECT_EQ(ed.Line(4).substr(0, 21), "  \xC9" + std::string(16, '\xCD') + "\xBB ");
    for (int row = 5; row <= 9; ++row)
        EXPECT_EQ(ed.Line(row).substr(0, 21), "  \xBA" + std::string(16, ' ') + "\xBA ") << row;
    EXPECT_EQ(ed.Line(10).substr(0, 21), "  \xC8" + std::string(16, '\xCD') + "\xBC ");
    EXPECT_EQ(ed.Line(11), std::string(80, ' '));
    EXPECT_EQ(Text(ed.screen, 10, 3, 2), "\xC8\xCD");
    // the single click in draw mode moved the corner and left draw mode on
    const size_t n = ed.shown.size();
    EXPECT_EQ(Text(ed.shown[n - 4], 25, 1, 40), " ESC = cmds Ins=Off  Draw      Box      ");
    EXPECT_EQ(ed.shown[n - 4].cursor.row, 12);
    EXPECT_EQ(ed.shown[n - 4].cursor.col, 30);
    EXPECT_EQ(ed.shown[n - 2].At(15, 40).attr, 0x4F); // the first click highlighted it
}

TEST(DesignMouse, LinesMoveOnlyAlongTheirDirection)
{
    struct Case {
        const char* name;
        FigureKind kind;
        int row, col; // where the cursor stands after the click at (9, 30)
    };
    const Case cases[] = {
        {"horizontal line", kHorizontalKind, 4, 30},
        {"vertical line", kVerticalKind, 9, 3},
        {"box", kBoxKind, 9, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor ed;
        ed.commands[1] = [&] { StartDraw(ed.program, c.kind); };
        Script(ed, {LeftClick(4, 3), Char('Y'), LeftClick(9, 30)});
        ed.Run(NoKeys());
        EXPECT_TRUE(ed.program.editor.drawing.Any());
        EXPECT_EQ(ed.program.editor.row, c.row);
        EXPECT_EQ(ed.program.editor.col, c.col);
    }
}

TEST(DesignMouse, DoubleClickCompletesALineAlongItsRow)
{
    Editor ed;
    ed.commands[1] = [&] { StartDraw(ed.program, kHorizontalKind); };
    // horizontal styles: 6 items, 5 rows, width 5: lines on rows 11-15 from column 37; "-" is 3
    Script(ed, {LeftClick(4, 3), Char('Y'), DoubleClick(20, 9), DoubleClick(13, 38)});
    ed.Run(NoKeys());
    EXPECT_FALSE(ed.program.editor.drawing.Any());
    EXPECT_EQ(ed.Line(4), "  " + std::string(7, '-') + std::string(71, ' '));
    EXPECT_EQ(ed.Line(20), std::string(80, ' '));
    EXPECT_EQ(ed.program.editor.row, 4);
    EXPECT_EQ(ed.program.editor.col, 9);
}

} // namespace
} // namespace zorbix

namespace zorbix {
namespace {

// The boxes that wait for a key: the help box, a field's form under "Press any key to
// continue", the information pages; a click closes them, a release or the wheel does not.
TEST(DesignMouse, BoxesThatWaitForAKeyCloseOnAClick)
{
    Editor ed;
    test::OpenFieldFile(ed.program, {{1, "NAME", "XXXXXX", 6, 20}});
    ed.commands[0] = [&] {
        ed.program.design.Write(6, 20, std::string(6, '\xDB'));
        ed.program.design.MarkField(6, 20, 6, 1);
        RedrawLine(ed.program, 6);
    };
    Script(ed, {kEsc, Mouse{Mouse::Action::Release, 1, 3, 3}, WheelDown(3, 3),
                Mouse{Mouse::Action::Press, 3, 3, 3}, LeftClick(6, 21), kF3, WheelUp(24, 30),
                LeftClick(24, 30), Char('x')});
    ed.Run(NoKeys());
    const std::vector<Screen>& s = ed.shown;
    ASSERT_EQ(s.size(), 10u);
    for (size_t i : {1, 2, 3}) // the help box, still open after the release and the wheel
        EXPECT_NE(test::Text(s[i], 6, 1, 80).find("Function Key Commands"), std::string::npos) << i;
    EXPECT_EQ(test::Text(s[4], 6, 1, 80), ed.Line(6)); // closed by the right click
    EXPECT_EQ(s[5].cursor.col, 21);                    // the click moved the cursor
    for (size_t i : {6, 7})
        EXPECT_EQ(test::Text(s[i], 24, 28, 25), "Press any key to continue") << i;
    EXPECT_EQ(test::Text(s[8], 24, 28, 25), std::string(25, ' ')); // the form closed
    EXPECT_EQ(ed.program.editor.row, 6); // the click that closed the form moved nothing
    EXPECT_EQ(ed.program.editor.col, 21);
    EXPECT_EQ(ed.Line(6)[20], '\xDB'); // and x was not typed over the placeholder
}

TEST(DesignMouse, InformationPagesTurnOnAClick)
{
    Screen screen;
    ScriptedKeyboard keys;
    Console console{screen, keys};
    std::vector<Screen> shown;
    keys.on_read = [&](const Screen& s) { shown.push_back(s); };
    keys.Push(WheelDown(5, 5));
    keys.Push(LeftClick(5, 5));
    keys.Push(Mouse{Mouse::Action::Release, 1, 5, 5});
    keys.Push(DoubleClick(5, 5));
    keys.Push(Char(' '));
    FormatsInformation(console);
    EXPECT_EQ(keys.Left(), 0u);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_TRUE(test::SameCells(shown[0], shown[1])); // the wheel did not turn the page
    EXPECT_FALSE(test::SameCells(shown[1], shown[2]));
    EXPECT_TRUE(test::SameCells(shown[2], shown[3])); // nor the release
    EXPECT_FALSE(test::SameCells(shown[3], shown[4]));
}

} // namespace
} // namespace zorbix
