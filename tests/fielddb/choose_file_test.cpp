/*
 * Files are made in a temporary directory, the keys are queued, and then the chooser is called and
 * runs to its end, so files and keys must be in place before the call. What the chooser drew is
 * read back from `shown`, where a screen stands for each key it waited for, and `before` is what
 * `screen` must equal once its windows are gone. The later tests take the parts around the
 * chooser: the sort of its list, and the step that turns its answer into a database name.
 */
#include "fielddb/choose_file.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "fielddb/select_recfield.h"
#include "support/recording_console.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "video/cells.h"
#include "video/console.h"
#include "video/keyboard.h"

namespace zorbix {
namespace {

using test::RowOf;
using test::RowText;
using test::SameCells;
using test::TempDir;
using test::WriteFile;

class ChooseFileTest : public test::WindowTest {
  protected:
    std::string Choose(const std::string& pattern) { return ChooseFile(console, pattern); }

    // The tests write files and give patterns by bare name, so this has to exist before the first
    // WriteFile and last through the call.
    TempDir dir;
};

TEST_F(ChooseFileTest, ListsMatchesSortedAndReturnsTheChosenName)
{
    // Written out of order, so a list left unsorted would fail. Sorted, the matches are ADDR,
    // SAMPLE, X, and one Down from the top lands on SAMPLE.
    for (const char* name : {"SAMPLE.FLD", "X.FLD", "ADDR.FLD", "NOTE.TXT"})
        WriteFile(name, "");
    keys.Script({kDown, kEnter});
    EXPECT_EQ(Choose("*.FLD"), "SAMPLE.FLD");
    ASSERT_FALSE(shown.empty());
    const Screen& list = shown.front();
    // The list pads the name to eight columns before the dot, while the name returned has no
    // padding.
    const int first = RowOf(list, "ADDR    .FLD");
    // RowOf gives 0 for text that is not on the screen. The rows below are counted from this one,
    // so the test stops here if it is missing.
    ASSERT_NE(first, 0) << test::ScreenDump(list);
    EXPECT_EQ(RowOf(list, "SAMPLE  .FLD"), first + 1);
    EXPECT_EQ(RowOf(list, "X       .FLD"), first + 2);
    EXPECT_EQ(RowOf(list, "NOTE"), 0);
    // three lines, then the frame's bottom edge
    const std::string below = RowText(list, first + 3);
    EXPECT_NE(below.find("\xCD\xCD\xCD"), std::string::npos) << test::ScreenDump(list);
    // the chosen line bright white on red, the others and the frame black on white, blanks
    // too; no cursor
    const int col = static_cast<int>(test::Text(list, first, 1, 80).find("ADDR    .FLD")) + 1;
    // The loops cover the entries and one cell of frame on each side. The highlight is 13 cells
    // wide, the 12 characters of the entry and one blank after it.
    for (int row = first - 1; row <= first + 3; ++row)
        for (int c = col - 1; c <= col + 13; ++c) {
            const bool chosen = row == first && c >= col && c <= col + 12;
            EXPECT_EQ(list.At(row, c).attr, chosen ? Attribute(15, 4) : Attribute(0, 7))
                << "row " << row << " col " << c;
        }
    EXPECT_FALSE(list.cursor.visible);
    EXPECT_TRUE(SameCells(before, screen));
}

// UTF-8 names show as their CP437 characters where CP437 has them, else "?", never as
// the bytes of their encoding; each can still be chosen, even two that show alike.
TEST_F(ChooseFileTest, Utf8NamesShowReadablyAndCanBeChosen)
{
    const std::string cafe = "CAF\xC3\x89.FLD";      // É: CP437 144
    const std::string snow = "\xE2\x98\x83.FLD";     // a snowman: not in CP437
    // 0xC9 would start a two-byte sequence, but the S and the dot after it cannot continue one, so
    // each 0xC9 is expected as its own "?".
    const std::string latin1 = "R\xC9SUM\xC9.FLD";   // not UTF-8 at all
    const std::string japanese = "\xE6\x97\xA5.FLD"; // not in CP437, shows as snow does
    for (const std::string& name : {cafe, snow, latin1, japanese})
        WriteFile(name, "");
    struct Case {
        int downs;
        std::string chosen;
    };
    // Sorted by what shows: "?       .FLD" twice, "CAF\x90    .FLD", "R?SUM?  .FLD".
    const Case cases[] = {{0, snow}, {1, japanese}, {2, cafe}, {3, latin1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Screens of the case before must go, since front() has to be this case's list.
        shown.clear();
        std::vector<Key> script(static_cast<size_t>(c.downs), kDown);
        script.push_back(kEnter);
        keys.Script({});
        for (const Key k : script)
            keys.Push(k);
        EXPECT_EQ(Choose("*.FLD"), c.chosen);
        ASSERT_FALSE(shown.empty());
        const Screen& list = shown.front();
        const int first = RowOf(list, "?       .FLD");
        ASSERT_NE(first, 0) << test::ScreenDump(list);
        // Two rows below the first "?" entry, because the second one takes the row between.
        EXPECT_EQ(RowOf(list, "CAF\x90    .FLD"), first + 2) << test::ScreenDump(list);
        EXPECT_EQ(RowOf(list, "R?SUM?  .FLD"), first + 3) << test::ScreenDump(list);
        // 0xC3 and 0xE2 are the first bytes of the encoded names; finding either would mean raw
        // bytes were drawn.
        EXPECT_EQ(RowOf(list, "\xC3"), 0) << test::ScreenDump(list);
        EXPECT_EQ(RowOf(list, "\xE2"), 0) << test::ScreenDump(list);
    }
}

TEST_F(ChooseFileTest, TwentyFiveMatchesShowTenLinesAndEndShowsTheLastTen)
{
    // The leading zero makes character order equal number order; without it F10 would sort before
    // F2.
    for (int i = 1; i <= 25; ++i)
        WriteFile("F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".FLD", "");
    keys.Script({kEnd, kEnter});
    EXPECT_EQ(Choose("*.FLD"), "F25.FLD");
    // One screen before End and one after it. The last ten of 25 start at 25 - 10 + 1 = 16.
    ASSERT_EQ(shown.size(), 2u);
    const int top = RowOf(shown[0], "F01     .FLD");
    ASSERT_NE(top, 0);
    EXPECT_EQ(RowOf(shown[0], "F10     .FLD"), top + 9);
    EXPECT_EQ(RowOf(shown[0], "F11     .FLD"), 0);
    EXPECT_EQ(RowOf(shown[1], "F15     .FLD"), 0);
    EXPECT_EQ(RowOf(shown[1], "F16     .FLD"), top);
    EXPECT_EQ(RowOf(shown[1], "F25     .FLD"), top + 9);
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(ChooseFileTest, InvalidSpecificationsAndNoMatchShowAMessageAndGiveNothing)
{
    // Files that fit the overlong patterns exist, so the refusal must come from the pattern itself
    // and not from a search that found nothing.
    WriteFile("ABCDEFGHI.FLD", "");
    WriteFile("A.FLDX", "");
    struct Case {
        std::string pattern, message;
    };
    // The first name has nine characters and the second extension four. The third has just six
    // characters after the backslash and is still expected to be refused. The last is well formed
    // but matches no file here.
    const Case cases[] = {
        {"ABCDEFGHI.FLD", "You didn't enter a valid file specification."},
        {"*.FLDX", "You didn't enter a valid file specification."},
        {"SUBDIR\\ABCDE*.FLD", "You didn't enter a valid file specification."},
        {"*.SCR", "No files could be found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        shown.clear();
        keys.Script({Char('x')});
        EXPECT_EQ(Choose(c.pattern), "");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(RowOf(shown[0], c.message), 0) << test::ScreenDump(shown[0]);
        EXPECT_NE(RowOf(shown[0], "Press any key to continue"), 0);
        EXPECT_TRUE(SameCells(before, screen));
    }
}

TEST_F(ChooseFileTest, ANameWithoutExtensionComesBackWithADot)
{
    // The answer differs from the name on disk by its dot. That dot matters to RecFieldName below,
    // which keeps "AB." but extends "DEMO".
    WriteFile("README", "");
    keys.Script({kEnter});
    EXPECT_EQ(Choose("*"), "README.");
}

TEST_F(ChooseFileTest, EmptySpecificationIsAskedForStartingFromStarDotStar)
{
    WriteFile("ONE.SCR", "");
    // The first Enter accepts the offered pattern, the second takes the top entry of the list.
    keys.Script({kEnter, kEnter});
    EXPECT_EQ(Choose(""), "ONE.SCR");
    ASSERT_EQ(shown.size(), 2u);
    const int row = RowOf(shown[0], "Enter a file specification:");
    ASSERT_NE(row, 0) << test::ScreenDump(shown[0]);
    EXPECT_NE(RowOf(shown[0], "*.*"), 0);
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(ChooseFileTest, TheTypedSpecificationIsTheOneListed)
{
    WriteFile("ONE.SCR", "");
    WriteFile("A.TXT", ""); // first under *.*
    // Three Dels empty the offered "*.*"; the other three find nothing left to delete.
    keys.Script({kDel, kDel, kDel, kDel, kDel, kDel});
    keys.Type("*.SCR");
    keys.Script({kEnter, kEnter});
    EXPECT_EQ(Choose(""), "ONE.SCR");
}

TEST_F(ChooseFileTest, EscLeavesTheListWithNothingChosen)
{
    for (const char* name : {"SAMPLE.FLD", "X.FLD"})
        WriteFile(name, "");
    // Down first, so that Esc has to drop a highlight that was moved, not just the initial one.
    keys.Script({kDown, kEsc});
    EXPECT_EQ(Choose("*.FLD"), "");
    EXPECT_EQ(keys.Left(), 0u);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(RowOf(shown[1], "X       .FLD"), 0);
    EXPECT_TRUE(SameCells(before, screen));
}

TEST(SortList, SortsByCharacterCodesEntriesOneToN)
{
    std::vector<std::string> list = {
        "unused", "B       .BAS", "AB      .FLD", "A       .FLD", "\xDB", "A", "last"};
    // Sorts indexes 1 to 5 and must leave 0 and 6 alone. "\xDB" belongs last of the five: compared
    // as signed characters it would come first. A blank sorts before B, which puts "A       .FLD"
    // ahead of "AB      .FLD".
    SortList(list, 5);
    const std::vector<std::string> expected = {
        "unused", "A", "A       .FLD", "AB      .FLD", "B       .BAS", "\xDB", "last"};
    EXPECT_EQ(list, expected);
}

TEST(SortList, LongAndUnbalancedListsComeOutInOrder)
{
    // A fixed seed gives the same list on each run.
    std::mt19937 random(7);
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        std::vector<std::string> list(2001);
        // Taking 2000 numbers from 500 values guarantees duplicates. In the other two kinds each
        // string is a prefix of the longer ones, so length alone decides the order.
        for (size_t i = 1; i < list.size(); ++i) {
            if (kind == 0)
                list[i] = std::to_string(random() % 500);
            else if (kind == 1)
                list[i] = std::string(i, 'a'); // already sorted
            else
                list[i] = std::string(list.size() - i, 'a'); // reversed
        }
        std::vector<std::string> expected = list;
        // Skips index 0 just as SortList does, so that whole lists can be compared.
        std::sort(expected.begin() + 1, expected.end());
        SortList(list, 2000);
        EXPECT_EQ(list, expected);
    }
}

TEST(RecFieldName, TakesTheChoosersAnswer)
{
    struct Case {
        std::string answer, name;
    };
    // An answer without a dot gains ".FLD", one with a dot stays as it is, and a blank name gives
    // an empty result even when an extension follows.
    const Case cases[] = {
        {"SAMPLE.FLD", "SAMPLE.FLD"},
        {"DEMO", "DEMO.FLD"},
        {"", ""},
        {"  .FLD", ""},
        {"AB.", "AB."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(RecFieldName(c.answer), c.name);
    }
}

TEST_F(ChooseFileTest, SelectRecFieldSetsTheNameOrEmptiesIt)
{
    keys.Script({Char('x')}); // the no-files message
    EXPECT_EQ(SelectRecField(console), "");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(RowOf(shown[0], "No files could be found."), 0);

    WriteFile("SAMPLE.FLD", "");
    shown.clear();
    keys.Script({kEnter});
    EXPECT_EQ(SelectRecField(console), "SAMPLE.FLD");
    ASSERT_EQ(shown.size(), 1u);
    // Looked up on the live screen, not in `shown`: the heading stays after the call returns.
    EXPECT_EQ(RowOf(screen, "Select RecField Database"), 22) << test::ScreenDump(screen);
    // Bytes 0x18 and 0x19 are the up and down arrows in CP437.
    EXPECT_NE(RowText(shown[0], 25).find("Press  \x18 for last \x19 for next  ENTER to select"),
              std::string::npos);
}

} // namespace
} // namespace zorbix
