// The mouse in the menus, the pick list and the boxes: what a click, a double click and the
// wheel choose, and what the window shows meanwhile.
#include <array>
#include <gtest/gtest.h>
#include <span>
#include <vector>

#include "support/menu_items.h"
#include "support/recording_console.h"
#include "support/scripted_keyboard.h"
#include "ui/menu.h"
#include "ui/msg_box.h"

namespace zorbix {
namespace {

using test::SameCells;
using test::Text;

// Both lie on row 13, the third item of the centred menu, so a menu that acted on them would leave
// item 1 and change the result.
const Mouse kRelease{Mouse::Action::Release, 1, 13, 40, false};
const Mouse kRightPress{Mouse::Action::Press, 3, 13, 40, false};

// Black on white gives attribute 0x70, and hot 4 makes the key letter 0x74.
const MenuLook kMenuLook{.colors = {0, 7}, .hot = 4};

using test::kMainMenu;
using test::Number;
constexpr MenuEscape kNo = MenuEscape::Ignored, kYes = MenuEscape::Returns;

// The main menu centred: frame rows 10-16 and columns 31-49, item i on row 10 + i, its bar
// from column 32 to 48; the shadow on columns 50-51 and row 17.
TEST(PopMenuMouse, ClicksWheelAndOutside)
{
    struct Case {
        const char* name;
        std::vector<Input> script;
        MenuEscape escape;
        int result;
    };
    // An item's number is its row minus 10. A click on the highlighted item chooses it, and a
    // click on another moves the highlight there. The second click may fall on another column, 41
    // after 40, since the item has to match and not the cell. Clicks on the frame are passed over
    // even where a click outside counts as Escape. The wheel moves the bar wherever the pointer
    // is, here even at row 1, column 1.
    const Case cases[] = {
        {"a click on the highlighted item chooses it", {LeftClick(11, 40)}, kNo, 1},
        {"a click on another item only highlights it", {LeftClick(13, 40), kEnter}, kNo, 3},
        {"a second click chooses it", {LeftClick(13, 40), LeftClick(13, 41)}, kNo, 3},
        {"a double click chooses at once", {DoubleClick(14, 33)}, kNo, 4},
        {"the bar's first and last columns",
         {LeftClick(12, 32), LeftClick(15, 48), kEnter},
         kNo,
         5},
        {"the frame is no item",
         {LeftClick(10, 40), LeftClick(13, 31), LeftClick(13, 49), LeftClick(16, 40), kEnter},
         kYes,
         1},
        {"outside is Escape where it is allowed", {LeftClick(5, 5)}, kYes, 0},
        {"the shadow is outside", {LeftClick(17, 45)}, kYes, 0},
        {"beyond column 95 is outside", {LeftClick(11, 120)}, kYes, 0},
        {"outside does nothing where Escape is not allowed",
         {LeftClick(5, 5), LeftClick(25, 80), kDown, kEnter},
         kNo,
         2},
        {"other buttons and releases do nothing", {kRightPress, kRelease, kEnter}, kYes, 1},
        {"a right press outside is no Escape",
         {Mouse{Mouse::Action::Press, 3, 2, 2}, kEnter},
         kYes,
         1},
        {"the wheel moves as Down", {WheelDown(13, 40), WheelDown(1, 1), kEnter}, kNo, 3},
        {"the wheel wraps as Up", {WheelUp(13, 40), kEnter}, kNo, 5},
    };
    // Painted once and shared by the cases, so each comparison with before also relies on the
    // earlier menus having left no trace.
    Screen screen;
    test::Paint(screen);
    const Screen before = screen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedKeyboard keys;
        Console console{screen, keys};
        for (const Input& input : c.script)
            keys.Push(input);
        EXPECT_EQ(Number(PopMenu(console, {}, kMainMenu, "Main Menu", kMenuLook, c.escape)),
                  c.result);
        // Reports that do nothing must still be read: an empty queue shows that the last input,
        // and no earlier one, ended the menu.
        EXPECT_EQ(keys.Left(), 0u);
        EXPECT_TRUE(SameCells(before, screen));
    }
}

class MouseWindowTest : public test::WindowTest {};

TEST_F(MouseWindowTest, PopMenuClickMovesTheBar)
{
    keys.Push(LeftClick(13, 45));
    keys.Push(kEnter);
    EXPECT_EQ(Number(PopMenu(console, {}, kMainMenu, "Main Menu", kMenuLook, kNo)), 3);
    // One screen per read: shown[0] is the menu before the click, shown[1] the menu after it, as
    // Enter is about to be taken.
    ASSERT_EQ(shown.size(), 2u);
    for (int c = 32; c <= 48; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(shown[1].At(11, c).attr, c == 33 ? 0x74 : 0x70); // item 1 plain, key red
        EXPECT_EQ(shown[1].At(13, c).attr, 0x4F);                  // item 3 highlighted
    }
    EXPECT_FALSE(shown[1].cursor.visible);
}

// The field-screen bar on row 25 from column 3, started on Insert: items at columns 7, 15,
// 23, 33, 42 and 63, 4, 4, 6, 6, 19 and 4 long.
const std::string kFieldBar = std::string("    Next    Prev    Search    Insert   Formats") +
                              "\xFF" + "information  Quit      ";

TEST(BarMenuMouse, ClicksAndWheel)
{
    struct Case {
        const char* name;
        std::vector<Input> script;
        int result;
    };
    // The bar starts on Insert, columns 33 to 38. Column 49 holds the 0xFF byte inside Formats
    // information and belongs to that item, whereas 40 and 61 are blanks beside it. A click off
    // the items is passed over and does not close the bar. The wheel counts on from item 4: two
    // steps give 6, three wrap to 1, and one step back gives 3.
    const Case cases[] = {
        {"a click on the highlighted item chooses it", {LeftClick(25, 38)}, 4},
        {"a click on another only highlights it", {LeftClick(25, 64), kEnter}, 6},
        {"a second click chooses it", {LeftClick(25, 64), LeftClick(25, 66)}, 6},
        {"a double click chooses at once", {DoubleClick(25, 7)}, 1},
        {"the gap inside an item is the item", {LeftClick(25, 49), LeftClick(25, 60)}, 5},
        {"blanks between items are none", {LeftClick(25, 40), LeftClick(25, 61), kEnter}, 4},
        {"other rows are none", {LeftClick(24, 38), LeftClick(1, 7), kEnter}, 4},
        {"other buttons and releases do nothing",
         {Mouse{Mouse::Action::Press, 3, 25, 7}, Mouse{Mouse::Action::Release, 1, 25, 7}, kEnter},
         4},
        {"the wheel moves along the bar", {WheelDown(25, 1), WheelDown(25, 1), kEnter}, 6},
        {"the wheel wraps", {WheelDown(25, 1), WheelDown(25, 1), WheelDown(25, 1), kEnter}, 1},
        {"the wheel back", {WheelUp(25, 1), kEnter}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a new screen, because the bar menu leaves its bar standing and does not
        // restore what was there.
        Screen screen;
        ScriptedKeyboard keys;
        Console console{screen, keys};
        for (const Input& input : c.script)
            keys.Push(input);
        EXPECT_EQ(BarMenu(console, 25, 3, kFieldBar, kMenuLook, 4), c.result);
        EXPECT_EQ(keys.Left(), 0u);
    }
}

TEST_F(MouseWindowTest, BarMenuClickMovesTheHighlight)
{
    keys.Push(LeftClick(25, 42));
    keys.Push(kEnter);
    EXPECT_EQ(BarMenu(console, 25, 3, kFieldBar, kMenuLook, 4), 5);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].At(25, 33).attr, 0x74); // Insert plain, its key red
    EXPECT_EQ(shown[1].At(25, 34).attr, 0x70);
    // The highlight covers 19 columns, the 0xFF byte in 49 included; 61 is the first blank after
    // it.
    for (int c = 42; c <= 60; ++c)
        EXPECT_EQ(shown[1].At(25, c).attr, 0x4F) << c;
    EXPECT_EQ(shown[1].At(25, 61).attr, 0x70);
}

class MouseBoxTest : public test::WindowTest {
  protected:
    // Entry 0 stays unused so that the lines count from 1; the boxes get the part that starts at
    // entry 1.
    std::array<std::string, 21> dg{};
    void Lines()
    {
        dg[1] = "No files could be found.";
        dg[2] = "";
        dg[3] = "Press any key to continue";
    }
};

TEST_F(MouseBoxTest, MsgBoxClosesOnAClickOfAnyButton)
{
    for (int button : {1, 2, 3}) {
        SCOPED_TRACE(button);
        Lines();
        ScriptedKeyboard k;
        Console con{screen, k};
        k.Push(Mouse{Mouse::Action::Release, 1, 10, 30});
        k.Push(WheelDown(10, 30));
        k.Push(WheelUp(10, 30));
        // Row 2, column 2 lies outside the box, so the place of the press does not matter. Had one
        // of the three reports before it closed the box, inputs would be left in the queue.
        k.Push(Mouse{Mouse::Action::Press, static_cast<uint8_t>(button), 2, 2});
        MsgBox(con, std::span<const std::string>(dg).subspan(1, 3),
               {.border = 3, .frame = {0, 15}, .text = {0, 7}});
        EXPECT_EQ(k.Left(), 0u);
        EXPECT_TRUE(SameCells(before, screen));
    }
}

TEST_F(MouseBoxTest, MsgBoxStaysForReleasesAndTheWheel)
{
    Lines();
    keys.Push(Mouse{Mouse::Action::Release, 1, 10, 30});
    keys.Push(WheelDown(10, 30));
    EXPECT_THROW(MsgBox(console, std::span<const std::string>(dg).subspan(1, 3),
                        {.border = 3, .frame = {0, 15}, .text = {0, 7}}),
                 ScriptEnd);
    // Two reports are queued but three screens are recorded, because the third read shows the
    // screen before it finds the queue empty and throws.
    EXPECT_EQ(shown.size(), 3u); // still open at every read
    for (const Screen& s : shown)
        EXPECT_EQ(Text(s, 10, 28, 24), "No files could be found.");
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(MouseBoxTest, AskBoxIgnoresClicks)
{
    const std::string lines[] = {"To draw a box, move to the opposite",
                                 "corner and press return, continue?"};
    keys.Push(LeftClick(13, 39)); // on the prompt
    keys.Push(DoubleClick(1, 1));
    keys.Push(Char('n'));
    // Clicks are read and dropped, even one on the prompt; the n after them is the answer and
    // gives false.
    EXPECT_TRUE(!AskYesNo(console, lines, "Y/N"));
    EXPECT_EQ(keys.Left(), 0u);
    EXPECT_TRUE(SameCells(before, screen));
}

// The F8 list: 70 entries, 8 rows, width 1 (2 after widening): entries on rows 10-17 in
// columns 40-41, the frame on rows 9 and 18 and columns 39 and 42.
TEST(SelectFromListMouse, ClicksAndWheel)
{
    struct Case {
        const char* name;
        std::vector<Input> script;
        int result;
    };
    // From entry 1, nine steps reach entry 10; 80 are more than the 69 steps to the last entry.
    std::vector<Input> wheel9(9, WheelDown(12, 40)), wheel80(80, WheelDown(12, 40));
    // Takes its script by value, so wheel9 stays nine steps long and can serve two cases.
    auto then = [](std::vector<Input> script, std::vector<Input> more) {
        script.insert(script.end(), more.begin(), more.end());
        return script;
    };
    // In the first window row 12 is entry 3. After nine steps entry 10 is on the bottom line and
    // the window begins at 3, which makes row 10 entry 3; after End it begins at 70 - 8 + 1 = 63.
    // Unlike the menus, the list does not wrap at its ends, and a click outside it does not close
    // it.
    const Case cases[] = {
        {"a click on the highlighted entry chooses it", {LeftClick(10, 40)}, 1},
        {"a click on another only highlights it", {LeftClick(12, 41), kEnter}, 3},
        {"a second click chooses it", {LeftClick(12, 41), LeftClick(12, 40)}, 3},
        {"a double click chooses at once", {DoubleClick(15, 40)}, 6},
        {"the frame, the banner and outside do nothing",
         {LeftClick(12, 39), LeftClick(12, 42), LeftClick(9, 40), LeftClick(22, 40),
          LeftClick(2, 2), LeftClick(12, 200), kEnter},
         1},
        {"other buttons and releases do nothing",
         {Mouse{Mouse::Action::Press, 3, 12, 40}, Mouse{Mouse::Action::Release, 1, 12, 40}, kEnter},
         1},
        {"the wheel scrolls as Down", then(wheel9, {kEnter}), 10},
        {"the wheel stops at the last entry", then(wheel80, {kEnter}), 70},
        {"the wheel up at the top stays", {WheelUp(12, 40), kEnter}, 1},
        {"a click on a scrolled window", then(wheel9, {LeftClick(10, 40), LeftClick(10, 40)}), 3},
        {"End, then a click on the first line", {kEnd, LeftClick(10, 40), kEnter}, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> list;
        for (int i = 1; i <= 70; ++i)
            list.emplace_back(1, static_cast<char>(173 + i));
        Screen screen;
        ScriptedKeyboard keys;
        Console console{screen, keys};
        for (const Input& input : c.script)
            keys.Push(input);
        // The cases count entries from 1, while the list returns an index from 0.
        EXPECT_EQ(SelectFromList(console, list, 8, 1, {.colors = {7, 1}, .highlight_bg = 4}),
                  static_cast<size_t>(c.result - 1));
        EXPECT_EQ(keys.Left(), 0u);
    }
}

TEST_F(MouseWindowTest, SelectFromListBlankLinesAreNoEntries)
{
    const std::vector<std::string> list = {"a", "b", "c"};
    // rows 8-17 from column 39: entries on rows 8-10, blank lines below
    keys.Push(LeftClick(9, 40));
    // Row 14 is the window's seventh line, and with three entries it holds none. The highlight
    // therefore stays on b, and Enter gives index 1.
    keys.Push(LeftClick(14, 40));
    keys.Push(kEnter);
    EXPECT_EQ(SelectFromList(console, list, 10, 3, {.colors = {0, 7}, .highlight_bg = 4}), 1u);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].At(9, 39).attr, 0x4F);
    EXPECT_EQ(shown[1].At(8, 39).attr, 0x70);
    EXPECT_EQ(shown[2].At(9, 39).attr, 0x4F);
    EXPECT_EQ(shown[2].At(14, 39).attr, 0x70);
    EXPECT_TRUE(SameCells(before, screen));
}

} // namespace
} // namespace zorbix
