/*
 * Checks the boxes that open over the screen: one that shows lines until a key comes, one that
 * waits for an allowed answer, and a scrolling list to pick from. Each test queues keys, makes the
 * call, reads the layout from the screens recorded while the box was open, and compares the live
 * screen with before to see that the cells were put back. That comparison also has to hold when a
 * box is too big and is refused before a key is read, and when the keys run out and an exception
 * leaves the open box.
 */
#include "ui/msg_box.h"

#include <array>
#include <gtest/gtest.h>
#include <span>
#include <utility>
#include <vector>

#include "support/recording_console.h"
#include "support/scripted_keyboard.h"

namespace zorbix {
namespace {

using test::SameCells;
using test::Text;

class MsgBoxTest : public test::WindowTest {
  protected:
    // Entry 0 is unused. The array must hold 21 lines, the number the height refusal asks for; a
    // larger n in Lines would reach past its end.
    std::array<std::string, 22> dg{}; // lines 1 ... n are shown
    std::span<const std::string> Lines(int n) const
    {
        return std::span<const std::string>(dg).subspan(1, static_cast<size_t>(n));
    }
};

TEST_F(MsgBoxTest, NoFilesFoundGeometry)
{
    // Lines are trimmed before they are measured: this one has 27 characters but counts as 24, so
    // the longest is the third with 25 and the box is 25 + 4 = 29 wide. Its height is 3 + 4 = 7,
    // with a border and a blank row above and below the lines.
    dg[1] = "  No files could be found. ";
    dg[2] = "";
    dg[3] = "Press any key to continue";
    keys.Script({kF1}); // any key, extended ones too
    MsgBox(console, Lines(3), {.border = 3, .frame = {0, 15}, .text = {0, 7}});
    EXPECT_TRUE(SameCells(before, screen));
    EXPECT_EQ(keys.Left(), 0u);

    ASSERT_EQ(shown.size(), 1u);
    const Screen& s = shown[0];
    EXPECT_FALSE(s.cursor.visible);
    EXPECT_EQ(s.At(8, 26).ch, 213); // top 8, left 26, w 29, h 7
    EXPECT_EQ(s.At(14, 54).ch, 190);
    EXPECT_EQ(s.At(8, 26).attr, 0xF0);
    EXPECT_EQ(Text(s, 9, 27, 27), std::string(27, ' '));
    // 24 characters in 27 columns leave 3 blanks: one goes to the left and two to the right.
    EXPECT_EQ(Text(s, 10, 27, 27), " No files could be found.  ");
    EXPECT_EQ(Text(s, 11, 27, 27), std::string(27, ' '));
    EXPECT_EQ(Text(s, 12, 27, 27), " Press any key to continue ");
    EXPECT_EQ(s.At(10, 28).attr, 0x70);
    for (int r = 1; r <= kScreenRows; ++r) {
        for (int c = 1; c <= kScreenCols; ++c) {
            const bool box = r >= 8 && r <= 14 && c >= 26 && c <= 54;
            // The shadow starts one row below the top border and one column right of the left one,
            // and reaches two columns past the right border and one row past the bottom.
            const bool shadow =
                (c >= 55 && c <= 56 && r >= 9 && r <= 15) || (r == 15 && c >= 27 && c <= 56);
            if (!box) {
                SCOPED_TRACE(testing::Message() << r << "," << c);
                EXPECT_EQ(s.At(r, c).ch, before.At(r, c).ch);
                EXPECT_EQ(s.At(r, c).attr, shadow ? 0x07 : before.At(r, c).attr);
            }
        }
    }
}

TEST_F(MsgBoxTest, RefusalsShowNothingAndReadNoKey)
{
    struct Case {
        const char* name;
        int n;
        std::string line;
    };
    // Each case is one too big: 21 + 4 = 25 rows, 77 + 4 = 81 columns. No key is queued, so a box
    // that opened after all would end in ScriptEnd.
    const Case cases[] = {
        {"taller than 24", 21, "x"},
        {"wider than 80", 1, std::string(77, 'w')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dg.fill(c.line);
        MsgBox(console, Lines(c.n), {.border = 2, .frame = {0, 7}, .text = {0, 7}});
        EXPECT_EQ(keys.reads, 0);
        EXPECT_TRUE(SameCells(before, screen));
    }
}

TEST_F(MsgBoxTest, LargestBoxesStayOnTheScreenAndAreRestored)
{
    struct Case {
        int n;
        std::string line;
        int top, left;
    };
    // 20 lines make 24 rows and 76 characters make 80 columns, the largest sizes accepted.
    // Centring would start these at 0, so the start is held at 1.
    const Case cases[] = {{19, "x", 1, 38},
                          {20, "x", 1, 38},
                          {1, std::string(75, 'w'), 10, 1},
                          {1, std::string(76, 'w'), 10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        dg.fill(c.line);
        shown.clear();
        keys.Script({kEnter});
        MsgBox(console, Lines(c.n), {.border = 2, .frame = {0, 7}, .text = {0, 7}});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].At(c.top, c.left).ch, 201);
        EXPECT_TRUE(SameCells(before, screen));
    }
}

TEST_F(MsgBoxTest, RestoresTheScreenWhenTheKeysRunOut)
{
    dg[1] = "Hello";
    // The read throws while the box is open, so the cells must be restored on the way out of the
    // exception.
    EXPECT_THROW(MsgBox(console, Lines(1), {.border = 2, .frame = {0, 7}, .text = {0, 7}}),
                 ScriptEnd);
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(MsgBoxTest, AskBoxCentredGeometryAndKeys)
{
    // 35 characters + 4 make the width of 39. The height is 2 + 6 = 8, since the prompt and the
    // blank row above it add two to the message box's four.
    dg[1] = "To draw a box, move to the opposite";
    dg[2] = " corner and press return, continue? ";
    // The first three are passed over: x and Left are not among the answers, and Scan('Y') does
    // not count as the letter although it is made from the same code. The y is accepted and comes
    // back as a capital.
    keys.Script({Char('x'), kLeft, Scan('Y'), Char('y')});
    EXPECT_EQ(AskBox(console, Lines(2), {.border = 2, .frame = {0, 7}, .text = {0, 7}},
                     Placement::Centre, "Y/N", "YyNn"),
              'Y');
    EXPECT_EQ(keys.reads, 4);
    EXPECT_TRUE(SameCells(before, screen));

    const Screen& s = shown[0];
    EXPECT_EQ(s.At(8, 20).ch, 201); // top 8, left 20, w 39, h 8
    EXPECT_EQ(s.At(15, 58).ch, 188);
    EXPECT_EQ(Text(s, 10, 21, 37), " To draw a box, move to the opposite ");
    EXPECT_EQ(Text(s, 11, 21, 37), " corner and press return, continue?  ");
    EXPECT_EQ(Text(s, 12, 21, 37), std::string(37, ' '));
    EXPECT_EQ(Text(s, 13, 37, 5), " Y/N ");
    EXPECT_EQ(s.At(13, 38).attr, 0x07); // reverse of the text colours
    EXPECT_EQ(s.At(13, 37).attr, 0x70);
    EXPECT_EQ(Text(s, 14, 21, 37), std::string(37, ' '));
    EXPECT_EQ(s.At(16, 59).attr, 0x07); // shadow
}

TEST_F(MsgBoxTest, AskBoxPlacements)
{
    dg[1] = "To draw a box, move to the opposite";
    dg[2] = "corner and press return, continue?";
    // At the bottom the 8 rows start at 24 - 8 = 16 and end on 23, which leaves row 24 for the
    // shadow.
    const std::pair<Placement, int> tops[] = {
        {Placement::Top, 1}, {Placement::Centre, 8}, {Placement::Bottom, 16}};
    for (const auto& [placement, top] : tops) {
        SCOPED_TRACE(top);
        // Screens pile up from case to case; cleared, shown[0] belongs to this placement.
        shown.clear();
        keys.Script({Char('n')});
        EXPECT_EQ(AskBox(console, Lines(2), {.border = 2, .frame = {0, 7}, .text = {0, 7}},
                         placement, "Y/N", "YyNn"),
                  'N');
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].At(top, 20).ch, 201);
        EXPECT_TRUE(SameCells(before, screen));
    }
}

TEST_F(MsgBoxTest, AskBoxRefusalsAnswerNothing)
{
    dg[1] = "Question";
    struct Case {
        const char* name;
        int n;
        std::string prompt;
    };
    // The prompt counts towards the width as a line does: 77 + 4 = 81. In height 19 + 6 = 25, so
    // 19 lines, which a message box still takes, are too many here.
    const Case cases[] = {
        {"wider than 80", 1, std::string(77, 'p')},
        {"taller than 24", 19, "Y/N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AskBox(console, Lines(c.n), {.border = 2, .frame = {0, 7}, .text = {0, 7}},
                         Placement::Top, c.prompt, "YyNn"),
                  std::nullopt);
        EXPECT_EQ(keys.reads, 0);
        EXPECT_TRUE(SameCells(before, screen));
    }
}

class SelectFromListTest : public test::WindowTest {
  protected:
    std::vector<std::string> list;

    void Characters() // the F8 list: codes 174 to 243
    {
        list.clear();
        for (int i = 1; i <= 70; ++i)
            list.emplace_back(1, static_cast<char>(173 + i));
    }
    // The highlight's foreground is the list's background plus 8: here 1 + 8 = 9 on 4, attribute
    // 0x49, and for kChooserLook 7 + 8 = 15 on 4, attribute 0x4F.
    static constexpr ListLook kF8Look{.colors = {7, 1}, .highlight_bg = 4};
    static constexpr ListLook kChooserLook{.colors = {0, 7}, .highlight_bg = 4};
};

TEST_F(SelectFromListTest, CharacterListGeometry)
{
    Characters();
    keys.Script({kEnd, kEnter});
    EXPECT_EQ(SelectFromList(console, list, 8, 1, kF8Look), 69u);
    EXPECT_TRUE(SameCells(before, screen));
    // SameCells compares cells alone, so the cursor and the colours need checks of their own. The
    // list leaves the cursor hidden, where PopMenu gives it back, and sets the colours to 7 on 0.
    EXPECT_FALSE(screen.cursor.visible);
    EXPECT_EQ(console.fg(), 7);
    EXPECT_EQ(console.bg(), 0);

    const Screen& s = shown[0];
    EXPECT_EQ(s.At(9, 39).ch, 201);
    EXPECT_EQ(s.At(18, 42).ch, 188);
    EXPECT_EQ(s.At(19, 44).attr, 0x07); // shadow
    // After End the window shows entries 63 to 70, hence index 61 + i in shown[1], and the
    // highlight has moved from the first line to the eighth.
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Text(s, 9 + i, 40, 2), list[i - 1] + " ");   // padded to width + 1
        EXPECT_EQ(s.At(9 + i, 40).attr, i == 1 ? 0x49 : 0x17); // bg + 8 on highlight
        EXPECT_EQ(Text(shown[1], 9 + i, 40, 2), list[61 + i] + " ");
        EXPECT_EQ(shown[1].At(9 + i, 41).attr, i == 8 ? 0x49 : 0x17);
    }
    // the banner
    EXPECT_EQ(s.At(21, 5).ch, 201);
    EXPECT_EQ(s.At(23, 75).ch, 188);
    EXPECT_EQ(Text(s, 22, 6, 69),
              "                   Select From List and Press Enter                  ");
    EXPECT_EQ(s.At(22, 40).attr, 0x70);
    EXPECT_EQ(s.At(21, 5).attr, 0x70);
}

TEST_F(SelectFromListTest, Keys)
{
    struct Case {
        const char* name;
        std::vector<Key> script;
        int result;
    };
    const std::vector<Key> down9(9, kDown), down80(80, kDown), pgdn9(9, kPgDn);
    auto then_enter = [](std::vector<Key> script) {
        script.push_back(kEnter);
        return script;
    };
    // PgDn moves by the 8 lines of the window, from 1 to 9, but ends at 63, the top of the last
    // full window (70 - 8 + 1), and not at 70 as End does. PgUp from 70 goes back 8 to 62.
    const Case cases[] = {
        {"Enter", {kEnter}, 1},
        {"Down scrolls past the last line", then_enter(down9), 10},
        {"Down stops at the last entry", then_enter(down80), 70},
        {"End then Down", {kEnd, kDown, kEnter}, 70},
        {"PgDn", {kPgDn, kEnter}, 9},
        {"PgDn past the end", then_enter(pgdn9), 63},
        {"PgUp on the first page", {kPgUp, kEnter}, 1},
        {"End, PgUp", {kEnd, kPgUp, kEnter}, 62},
        {"End, Home", {kEnd, kHome, kEnter}, 1},
        {"Up on the first", {kUp, kEnter}, 1},
        {"Escape and others do nothing", {kEsc, Char('x'), kF1, kDown, kEnter}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Characters();
        ScriptedKeyboard k;
        Console con{screen, k};
        for (Key key : c.script)
            k.Push(key);
        EXPECT_EQ(SelectFromList(con, list, 8, 1, kF8Look), static_cast<size_t>(c.result - 1));
        EXPECT_EQ(k.Left(), 0u);
        EXPECT_TRUE(SameCells(before, screen));
    }
}

TEST_F(SelectFromListTest, EscCancelsOnlyWhereAsked)
{
    list = {"a", "b", "c"};
    keys.Script({kDown, kEsc});
    // nullopt keeps a cancelled list apart from index 0, the first entry. Without
    // ListEscape::Cancels, Esc is passed over.
    EXPECT_EQ(SelectFromList(console, list, 3, 3, kChooserLook, ListEscape::Cancels), std::nullopt);
    EXPECT_EQ(keys.Left(), 0u);
    EXPECT_TRUE(SameCells(before, screen));
    EXPECT_EQ(console.fg(), 7);
    EXPECT_EQ(console.bg(), 0);
}

TEST_F(SelectFromListTest, ShortListShowsBlankLines)
{
    list = {"a", "b", "c"};
    // End goes to the last entry, on the third line, and not to the last line of the window.
    keys.Script({kEnd, kEnter});
    EXPECT_EQ(SelectFromList(console, list, 10, 3, kChooserLook), 2u);
    EXPECT_TRUE(SameCells(before, screen));
    // left 40 - 2 = 38, top (23 - 10) / 2 = 6: window lines on rows 8-17 from column 39
    for (const Screen& s : shown) {
        for (int i = 4; i <= 10; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Text(s, 7 + i, 39, 4), "    ");
            EXPECT_EQ(s.At(7 + i, 39).attr, 0x70);
        }
    }
    EXPECT_EQ(shown[1].At(10, 39).attr, 0x4F); // entry 3 highlighted after End
    EXPECT_EQ(shown[1].At(8, 39).attr, 0x70);
}

TEST_F(SelectFromListTest, EmptyListChoosesNothing)
{
    keys.Script({kDown, kEnter});
    // With no entry to pick, Enter closes the list with nullopt, though Esc was not allowed to
    // cancel.
    EXPECT_EQ(SelectFromList(console, list, 4, 5, kChooserLook), std::nullopt);
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(SelectFromListTest, LongEntryIsCutToTheWindow)
{
    list = {"a much longer entry than the window", "b"};
    keys.Script({kEnter});
    // Width 3 gives a window of 4 columns, so four characters are left of the entry. The expected
    // text is split into two literals because an a straight after \xBA would be read as one more
    // hex digit.
    EXPECT_EQ(SelectFromList(console, list, 2, 3, kChooserLook), 0u);
    // left 38, window columns 39-42, right border 43
    EXPECT_EQ(Text(shown[0], 12, 38, 6), "\xBA"
                                         "a mu\xBA");
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(SelectFromListTest, RestoresTheScreenWhenTheKeysRunOut)
{
    Characters();
    // The first read throws with both the list and its banner on the screen, and both must be
    // taken back.
    EXPECT_THROW(SelectFromList(console, list, 8, 1, kF8Look), ScriptEnd);
    EXPECT_TRUE(SameCells(before, screen));
}

} // namespace
} // namespace zorbix
