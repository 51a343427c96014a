/*
 * Checks a splitter that hands out one token per call, a one-row bar menu and a framed pop-up
 * menu. A menu test queues keys on a scripted keyboard, runs the menu and then checks the number
 * it returned and the screens recorded at each read, where shown[0] is the menu before its first
 * key. The live screen afterwards tells the two menus apart: the bar stays where it was drawn,
 * while the pop-up must leave the cells as it found them. A menu that wants more keys than were
 * queued ends in a ScriptEnd exception.
 */
#include "support/menu_items.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

#include "support/recording_console.h"
#include "formats/fatal.h"
#include "support/next_token.h"
#include "support/scripted_keyboard.h"

namespace zorbix {
namespace {

using test::SameCells;
using test::Text;

// The text is handed over once, and a call with empty text goes on from the place kept in the
// Tokenizer. Adjacent delimiters count as one break and a trailing one adds no token.
TEST(NextToken, SplitsAndThenKeepsGivingEmpty)
{
    Tokenizer t;
    EXPECT_EQ(NextToken(t, "a\\\\b\\", "\\"), "a");
    EXPECT_EQ(NextToken(t, "", "\\"), "b");
    EXPECT_EQ(NextToken(t, "", "\\"), "");
    EXPECT_EQ(NextToken(t, "", "\\"), "");
    EXPECT_EQ(NextToken(t, "", "\\"), "");
}

TEST(NextToken, Cases)
{
    struct Case {
        std::string text, delimiters;
        std::vector<std::string> tokens; // then an empty one
    };
    const Case cases[] = {
        {"one", "\\", {"one"}},
        {"\\\\lead\\trail", "\\", {"lead", "trail"}},
        {"a, b;;c", ", ;", {"a", "b", "c"}},
        {"\\\\\\", "\\", {}},
        {"x y", "", {"x y"}}, // no delimiters: the rest is one token
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Tokenizer t;
        std::string text = c.text;
        // The text goes in with the first call and is then cleared, since non-empty text would
        // start the splitting over. Where no tokens are expected, the call after the loop hands it
        // over.
        for (const std::string& token : c.tokens) {
            EXPECT_EQ(NextToken(t, text, c.delimiters), token);
            text.clear();
        }
        EXPECT_EQ(NextToken(t, text, c.delimiters), "");
    }
}

// New text drops what is left of the old: b is not given out, and c comes next.
TEST(NextToken, NonEmptyTextRestarts)
{
    Tokenizer t;
    EXPECT_EQ(NextToken(t, "a\\b", "\\"), "a");
    EXPECT_EQ(NextToken(t, "c\\d", "\\"), "c");
    EXPECT_EQ(NextToken(t, "", "\\"), "d");
    EXPECT_EQ(t.position, 4u); // past the end: length + 1
    EXPECT_EQ(NextToken(t, "", "\\"), "");
    EXPECT_EQ(t.position, 4u);
}

// The editor's field-screen bar: items Next, Prev, Search, Insert, Formats information, Quit.
const std::string kFieldBar = std::string("    Next    Prev    Search    Insert   Formats") +
                              "\xFF" + "information  Quit      ";
// An item's column is 3 plus its offset in kFieldBar: Next has offset 4 and stands in column 7,
// Quit has 60 and stands in 63. The byte 0xFF does not separate items, so Formats information is
// one item of 7 + 1 + 11 = 19 columns. A change to the bar's text or start column must be carried
// into both arrays.
constexpr int kHotCols[] = {7, 15, 23, 33, 42, 63};
constexpr int kItemLengths[] = {4, 4, 6, 6, 19, 4};

class BarMenuTest : public test::WindowTest {
  protected:
    // Expected look of row 25: every item plain with its key red, item `sel` highlighted.
    void ExpectBar(const Screen& s, int sel)
    {
        for (int col = 3; col < 3 + static_cast<int>(kFieldBar.size()); ++col) {
            SCOPED_TRACE(testing::Message() << "column " << col);
            uint8_t attr = 0x70;
            for (int i = 0; i < 6; ++i) {
                if (col == kHotCols[i])
                    attr = 0x74;
                // Tested after the hot key so that the highlight wins: with sel 4, column 33 is
                // 0x4F and not 0x74. Items count from 1, the arrays from 0.
                if (i + 1 == sel && col >= kHotCols[i] && col < kHotCols[i] + kItemLengths[i])
                    attr = 0x4F;
            }
            EXPECT_EQ(s.At(25, col).attr, attr);
        }
    }
};

// A screen is recorded before its key is taken, so shown[n] has n Rights applied: items 4, 5, 6
// and, past the end, 1. The f is then pressed with the bar on Next and still picks item 5.
TEST_F(BarMenuTest, FieldScreenBarStartsOnInsertAndWraps)
{
    keys.Script({kRight, kRight, kRight, Char('f')});
    EXPECT_EQ(BarMenu(console, 25, 3, kFieldBar, {.colors = {0, 7}, .hot = 4}, 4), 5);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(Text(shown[0], 25, 3, static_cast<int>(kFieldBar.size())), kFieldBar);
    {
        SCOPED_TRACE("Insert first");
        ExpectBar(shown[0], 4);
    }
    {
        SCOPED_TRACE("Quit after two Rights");
        ExpectBar(shown[2], 6);
    }
    {
        SCOPED_TRACE("Next after the third");
        ExpectBar(shown[3], 1);
    }
    {
        SCOPED_TRACE("the bar keeps the chosen item");
        ExpectBar(screen, 5);
    }
    EXPECT_EQ(Text(screen, 25, 42, 19), "Formats\xFFinformation");
}

TEST_F(BarMenuTest, Keys)
{
    struct Case {
        const char* name;
        std::vector<Key> script;
        int start, result;
    };
    const Case cases[] = {
        {"F", {Char('F')}, 4, 5},
        {"q", {Char('q')}, 1, 6},
        {"Enter", {kEnter}, 4, 4},
        {"Escape does nothing", {kEsc, kEnter}, 4, 4},
        {"a letter no item has", {Char('z'), Char('x'), kEnter}, 2, 2},
        {"Left from the first wraps", {kLeft, kEnter}, 1, 6},
        {"Right from the last wraps", {kRight, kEnter}, 6, 1},
        {"Up and Down mean nothing", {kUp, kDown, kEnter}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedKeyboard k;
        Console con{screen, k};
        for (Key key : c.script)
            k.Push(key);
        EXPECT_EQ(BarMenu(con, 25, 3, kFieldBar, {.colors = {0, 7}, .hot = 4}, c.start), c.result);
        // An empty queue means that the last key made the choice: an earlier choice would leave
        // keys behind, and a missing one would run into ScriptEnd.
        EXPECT_EQ(k.Left(), 0u);
    }
}

// A capital starts a new item even without a blank before it: File, Save, Sort. Save and Sort
// share the key S; the second run first moves the bar to Sort and still gets Save, so the search
// begins at the first item and not at the bar.
TEST_F(BarMenuTest, CapitalsSplitItemsAndTheFirstOfTwoKeysWins)
{
    keys.Script({Char('s')});
    EXPECT_EQ(BarMenu(console, 1, 1, "FileSave Sort", {.colors = {0, 7}, .hot = 4}, 1), 2);
    ScriptedKeyboard k;
    Console con{screen, k};
    k.Script({kRight, kRight, Char('s')});
    EXPECT_EQ(BarMenu(con, 1, 1, "FileSave Sort", {.colors = {0, 7}, .hot = 4}, 1), 2);
}

TEST_F(BarMenuTest, TooLongIsFatal)
{
    // Hidden first, so that the later check can tell that the failing menu turned the cursor on
    // again.
    screen.cursor.visible = false;
    // 4 + 74 = 78 characters from column 3 reach column 3 + 78 - 1 = 80. With 77 the bar ends in
    // column 79 and is accepted.
    const std::string menu = "Menu" + std::string(74, '.'); // would end in column 80: refused
    try {
        BarMenu(console, 25, 3, menu, {.colors = {0, 7}, .hot = 4}, 1);
        FAIL() << "no Fatal";
    } catch (const Fatal& e) {
        EXPECT_STREQ(e.what(), "Cannot create menu - String too long\n"
                               "Please shorten length of either Menu$ or Col");
    }
    EXPECT_TRUE(screen.cursor.visible);
    EXPECT_EQ(Text(screen, 10, 20, 36), "Cannot create menu - String too long");
    EXPECT_EQ(Text(screen, 11, 20, 44), "Please shorten length of either Menu$ or Col");
    EXPECT_EQ(keys.reads, 0);

    // One character shorter fits: the bar waits for a key.
    EXPECT_THROW(BarMenu(console, 25, 3, menu.substr(0, 77), {.colors = {0, 7}, .hot = 4}, 1),
                 ScriptEnd);
}

const std::vector<MenuItem> kFileMenu = test::Items(
    {"1 - Load", "2 - Save", "3 - Change Progran", "4 - Gen Sub", "5 - Default Screen"});
const std::vector<MenuItem> kStartMenu =
    test::Items({"SAMPLE PROGRAM", "USER   PROGRAM", "NEW    PROGRAM"});
using test::kMainMenu;
using test::Number;

class PopMenuTest : public test::WindowTest {
  protected:
    // Where the menu is asked to open and, after Run, where it stood. Both at 0 ask for centring,
    // so a second Run in one test opens at the first one's place unless they are reset.
    int row = 0, col = 0;

    // Gives the item's number counted from 1, or 0 when Escape closed the menu.
    int Run(const std::vector<MenuItem>& items, const std::string& title, MenuEscape escape)
    {
        const MenuChoice choice =
            PopMenu(console, {row, col}, items, title, {.colors = {0, 7}, .hot = 4}, escape);
        row = choice.place.row;
        col = choice.place.col;
        return Number(choice);
    }
};

TEST_F(PopMenuTest, MainMenuCentredGeometry)
{
    keys.Script({kEnter});
    EXPECT_EQ(Run(kMainMenu, "Main Menu", MenuEscape::Ignored), 1);
    // The centred places in these tests fit (24 - items) / 2 and (80 - longest entry) / 2 with
    // halves rounded to the even number: five items give 9.5 and row 10, three give 10.5 and also
    // row 10; 15 characters give 32.5 and column 32, 5 give 37.5 and column 38.
    EXPECT_EQ(row, 10);
    EXPECT_EQ(col, 32);
    EXPECT_TRUE(SameCells(before, screen));
    EXPECT_TRUE(screen.cursor.visible); // given back after the menu

    ASSERT_EQ(shown.size(), 1u);
    const Screen& s = shown[0];
    EXPECT_FALSE(s.cursor.visible);
    // row is the top border's row and col the first column inside the frame. So the left border is
    // 32 - 1 = 31, the right one 32 + 15 + 2 = 49 and the bottom one 10 + 5 + 1 = 16.
    EXPECT_EQ(s.At(10, 31).ch, 201);
    EXPECT_EQ(s.At(10, 49).ch, 187);
    EXPECT_EQ(s.At(16, 31).ch, 200);
    EXPECT_EQ(s.At(16, 49).ch, 188);
    EXPECT_EQ(s.At(13, 31).ch, 186);
    EXPECT_EQ(s.At(13, 49).ch, 186);
    EXPECT_EQ(Text(s, 10, 33, 13), "\xCD[Main Menu]\xCD");
    for (int c = 34; c <= 44; ++c)
        EXPECT_EQ(s.At(10, c).attr, 0x71) << c; // blue on white
    EXPECT_EQ(s.At(10, 33).attr, 0x70);

    const char* lines[] = {" 1 - File        ", " 2 - Edit        ", " 3 - Draw        ",
                           " 4 - Color Setup ", " 5 - Exit        "};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << 11 + i);
        EXPECT_EQ(Text(s, 11 + i, 32, 17), lines[i]);
        for (int c = 32; c <= 48; ++c) {
            const uint8_t attr = i == 0 ? 0x4F : (c == 33 ? 0x74 : 0x70);
            EXPECT_EQ(s.At(11 + i, c).attr, attr) << c;
        }
    }
    // Covers the cells outside the box. The shadow turns the colours to 0x07 but must leave the
    // characters under it as they were.
    for (int r = 1; r <= kScreenRows; ++r) {
        for (int c = 1; c <= kScreenCols; ++c) {
            const bool shadow =
                (c >= 50 && c <= 51 && r >= 11 && r <= 17) || (r == 17 && c >= 32 && c <= 51);
            const bool box = r >= 10 && r <= 16 && c >= 31 && c <= 49;
            if (!box) {
                SCOPED_TRACE(testing::Message() << r << "," << c);
                EXPECT_EQ(s.At(r, c).ch, before.At(r, c).ch);
                EXPECT_EQ(s.At(r, c).attr, shadow ? 0x07 : before.At(r, c).attr);
            }
        }
    }
}

TEST_F(PopMenuTest, DownMovesTheBarAndKeepsTheHotKeyRed)
{
    keys.Script({kDown, kEnter});
    EXPECT_EQ(Run(kMainMenu, "Main Menu", MenuEscape::Ignored), 2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].At(11, 32).attr, 0x70);
    EXPECT_EQ(shown[1].At(11, 33).attr, 0x74);
    EXPECT_EQ(shown[1].At(12, 33).attr, 0x4F);
    EXPECT_EQ(shown[1].At(12, 48).attr, 0x4F);
}

TEST_F(PopMenuTest, SubmenuOpensWhereTheMainMenuWas)
{
    row = 10, col = 32;
    keys.Script({kEsc});
    EXPECT_EQ(Run(kFileMenu, "Menu", MenuEscape::Returns), 0);
    EXPECT_EQ(row, 10);
    EXPECT_EQ(col, 32);
    ASSERT_EQ(shown.size(), 1u);
    // 31 is the left border and 19 the longest entry plus 1, so the bracket stands at 31 + (19 -
    // 4) / 2 = 38, the half dropped.
    EXPECT_EQ(Text(shown[0], 10, 38, 6), "[Menu]");
    EXPECT_EQ(shown[0].At(10, 52).ch, 187); // col + maxlen + 2 with maxlen 18
    EXPECT_EQ(Text(shown[0], 13, 32, 20), " 3 - Change Progran ");
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(PopMenuTest, StartUpMenu)
{
    keys.Script({kEsc, Char('u')});
    // The title's trailing blank is dropped before it is centred, and a lower-case u finds the
    // capital key.
    EXPECT_EQ(Run(kStartMenu, "SELECT ", MenuEscape::Ignored), 2);
    EXPECT_EQ(row, 10);
    EXPECT_EQ(col, 33);
    EXPECT_EQ(keys.reads, 2); // Escape was ignored
    EXPECT_EQ(Text(shown[0], 11, 33, 16), " SAMPLE PROGRAM ");
    // bw = 15, "SELECT" 6 long: [SELECT] from column 32 + 4
    EXPECT_EQ(Text(shown[0], 10, 36, 8), "[SELECT]");
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(PopMenuTest, Keys)
{
    struct Case {
        const char* name;
        std::vector<Key> script;
        MenuEscape escape;
        int result;
    };
    constexpr MenuEscape kNo = MenuEscape::Ignored, kYes = MenuEscape::Returns;
    const Case cases[] = {
        {"Up on the first wraps to the last", {kUp, kEnter}, kNo, 5},
        {"Down on the last wraps to the first",
         {kDown, kDown, kDown, kDown, kDown, kEnter},
         kNo,
         1},
        {"a digit chooses at once", {Char('3')}, kNo, 3},
        {"a key no item has", {Char('9'), Char('x'), kLeft, kF1, kEnter}, kNo, 1},
        {"Escape not allowed", {kEsc, kDown, kEnter}, kNo, 2},
        {"Escape allowed", {kDown, kEsc}, kYes, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedKeyboard k;
        Console con{screen, k};
        for (Key key : c.script)
            k.Push(key);
        EXPECT_EQ(Number(PopMenu(con, {}, kMainMenu, "Main Menu", {.colors = {0, 7}, .hot = 4},
                                 c.escape)),
                  c.result);
        EXPECT_EQ(k.Left(), 0u);
        EXPECT_TRUE(SameCells(before, screen));
    }
}

TEST_F(PopMenuTest, FirstOfTwoEqualHotKeysWins)
{
    // The bar stands on Also when a is pressed, yet Add is chosen.
    keys.Script({kDown, Char('a')});
    EXPECT_EQ(Run(test::Items({"Add", "Also", "Back"}), "", MenuEscape::Ignored), 1);
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(PopMenuTest, HotKeysNeedNotBeTheFirstCharacter)
{
    keys.Script({Char('b')});
    // The key is given beside the text, so b finds an entry that starts with 2.
    EXPECT_EQ(Run({{"1 - A", 'A'}, {"2 - B", 'B'}}, "", MenuEscape::Ignored), 2);
}

TEST_F(PopMenuTest, TwoItemsAreCentredAsTwo)
{
    keys.Script({kUp, kEnter});
    EXPECT_EQ(Run(test::Items({"1 - A", "2 - B"}), "", MenuEscape::Ignored), 2);
    EXPECT_EQ(row, 11); // two items: (24 - 2) / 2
    EXPECT_EQ(shown[0].At(row + 3, col - 1).ch, 200);
}

TEST_F(PopMenuTest, LongTitleStandsAboveTheBox)
{
    keys.Script({kEnter});
    EXPECT_EQ(Run(test::Items({"1 - X"}), "Long Title", MenuEscape::Ignored), 1);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 38);
    // The title is too long for the frame and goes on the row above it, from col + 2. Its 9
    // characters fill columns 40 to 48, while the shadow ends in 47, so that last cell has to be
    // restored as well.
    EXPECT_EQ(Text(shown[0], 11, 40, 9), "|Long Tit"); // cut to maxlen + 4
    EXPECT_EQ(shown[0].At(11, 40).attr, 0x70);
    EXPECT_TRUE(SameCells(before, screen)); // its last column lies past the shadow
}

TEST_F(PopMenuTest, NearTheEdgesTheWholeWindowStaysOnTheScreen)
{
    row = 24, col = 80;
    keys.Script({kEnter});
    EXPECT_EQ(Run(kMainMenu, "Main Menu", MenuEscape::Ignored), 1);
    // The place is moved back until frame and shadow fit: 80 - (15 + 4) = 61 and 25 - (5 + 2) =
    // 18.
    EXPECT_EQ(col, 61); // the right border in 78, the shadow in 79-80
    EXPECT_EQ(row, 18); // the bottom border on 24, the shadow on 25
    EXPECT_EQ(shown[0].At(24, 78).ch, 188);
    EXPECT_EQ(shown[0].At(25, 80).attr, 0x07);
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(PopMenuTest, LongTitleAtTheRightEdgeDoesNotWrapOntoTheNextRow)
{
    row = 10, col = 80;
    keys.Script({kEnter});
    EXPECT_EQ(Run(test::Items({"1 - X"}), "Long Title Here", MenuEscape::Ignored), 1);
    EXPECT_EQ(col, 71);
    // From column 73 there is room for 8 of the usual 9 characters. Written on past the row's end,
    // the ninth would land in row 10, column 1, hence the check of that cell.
    EXPECT_EQ(Text(shown[0], 9, 73, 8), "|Long Ti"); // cut at column 80
    EXPECT_EQ(shown[0].At(10, 1), before.At(10, 1));
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(PopMenuTest, RestoresTheScreenWhenTheKeysRunOut)
{
    // The first read throws while the menu is open, so the cells must be put back as the exception
    // passes through PopMenu and not just on a normal return.
    EXPECT_THROW(Run(kMainMenu, "Main Menu", MenuEscape::Ignored), ScriptEnd);
    EXPECT_TRUE(SameCells(before, screen));
}

} // namespace
} // namespace zorbix
