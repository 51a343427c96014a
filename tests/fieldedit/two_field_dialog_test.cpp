/*
 * Runs the two-field dialog on the fixture's console and checks what it drew, which keys it took
 * and which texts it gave back. A test sets the dialog lines and queues its keys first, because
 * Run returns only when the dialog is over. `reads` holds the screen as it stood at each key read,
 * so reads.at(0) is the finished dialog before any typing. Where a test copies the screen
 * beforehand, the copy has to match afterwards: the dialog puts back what it covered.
 */
#include "fieldedit/two_field_dialog.h"

#include <gtest/gtest.h>

#include "field_fixture.h"

namespace zorbix::test {
namespace {

class TwoFieldDialogTest : public FieldTest {
  protected:
    TwoFieldDialogTest()
    {
        dg[1] = "Find...";
        dg[2] = "and replace it with...";
    }
    // Indexed by line number, so dg[0] is never shown.
    std::array<std::string, 5> dg; // lines 1 to 4
    // Runs the dialog on dg lines 1-4; the texts come back in `first` and `second`.
    void Run(std::string& first, int first_length, std::string& second, int second_length)
    {
        const TwoTexts texts = TwoFieldDialog(console, {dg[1], dg[2], dg[3], dg[4]},
                                              {first, second}, first_length, second_length);
        // The arguments are overwritten, so a second Run in one test starts from what the first
        // gave back.
        first = texts.first;
        second = texts.second;
    }
    std::string find = std::string(8, ' '), replace = std::string(8, ' ');
};

TEST_F(TwoFieldDialogTest, FindAndReplaceGeometry)
{
    const Screen before = screen;
    keys.Type("abc");
    keys.Push(kEnter);
    keys.Type("xYz");
    // Tab ends the second field just as Enter ended the first.
    keys.Push(kTab);
    Run(find, 8, replace, 8);
    EXPECT_EQ(find, "abc"); // as typed, trimmed
    EXPECT_EQ(replace, "xYz");

    // w = 22: the box is 28 wide, rows 7 to 18, columns 26 to 53, black on white.
    const Screen& shown = reads.at(0);
    EXPECT_EQ(Text(shown, 7, 26, 1), "\xDA");
    EXPECT_EQ(Text(shown, 7, 53, 1), "\xBF");
    EXPECT_EQ(Text(shown, 18, 26, 1), "\xC0");
    EXPECT_EQ(Text(shown, 18, 53, 1), "\xD9");
    EXPECT_EQ(Text(shown, 16, 27, 26), std::string(26, ' '));
    for (int row = 7; row <= 18; ++row) {
        for (int col = 26; col <= 53; ++col) {
            // Only the first field is skipped: until the second is edited, its cells have the
            // box's colours.
            if (row == 10 && col >= 31 && col <= 38)
                continue; // the field being edited, in its own colours
            ASSERT_EQ(shown.At(row, col).attr, Attribute(0, 7)) << row << "," << col;
        }
    }
    EXPECT_EQ(Text(shown, 8, 30, 7), "Find...");
    EXPECT_EQ(Text(shown, 12, 30, 22), "and replace it with...");
    // Both fields start on column 31 inside their frames.
    EXPECT_EQ(Text(shown, 9, 30, 10), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(Text(shown, 11, 30, 10), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    EXPECT_EQ(Text(shown, 14, 30, 10), "\xB3        \xB3");
    EXPECT_EQ(shown.cursor.row, 10);
    EXPECT_EQ(shown.cursor.col, 31);
    // Reads 0 to 3 took a, b, c and Enter, so read 4 is the first one made for the second field.
    const Screen& second = reads.at(4);
    EXPECT_EQ(second.cursor.row, 14);
    EXPECT_EQ(second.cursor.col, 31);
    // The first field shows reversed while the second is edited.
    EXPECT_EQ(Text(second, 10, 31, 8), "abc     ");
    EXPECT_EQ(second.At(10, 31).attr, Attribute(7, 0));

    EXPECT_TRUE(SameCells(before, screen));
    EXPECT_FALSE(screen.cursor.visible);
}

TEST_F(TwoFieldDialogTest, EscRestoresTheFieldAndMovesOn)
{
    find = "  old   ";
    // Esc drops the typed x and ends only this field; y and Enter then go to the second. The old
    // text is restored but still trimmed.
    keys.Script({Char('x'), kEsc, Char('y'), kEnter});
    Run(find, 8, replace, 8);
    EXPECT_EQ(find, "old");
    EXPECT_EQ(replace, "y");
}

TEST_F(TwoFieldDialogTest, LengthZeroLeavesAFieldOut)
{
    const Screen before = screen;
    keys.Script({Char('q'), kEnter});
    Run(find, 0, replace, 8);
    EXPECT_EQ(find, std::string(8, ' ')); // untouched
    EXPECT_EQ(replace, "q");
    const Screen& shown = reads.at(0);
    // The left-out field draws no frame, yet the other one keeps its row 14 instead of moving up.
    EXPECT_EQ(Text(shown, 9, 30, 10), std::string(10, ' '));
    EXPECT_EQ(shown.cursor.row, 14);
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(TwoFieldDialogTest, BothLengthsZeroOnlyShowTheLines)
{
    const Screen before = screen;
    keys.Script({kEnter});
    Run(find, 0, replace, 0);
    // The Enter is still queued: with no field to edit, no key is read.
    EXPECT_EQ(keys.Left(), 1u);
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(TwoFieldDialogTest, TooWideDoesNothing)
{
    const Screen before = screen;
    // The box is 6 columns wider than its longest line, so 73 characters would need 79.
    dg[3] = std::string(73, 'w');
    keys.Script({kEnter});
    Run(find, 8, replace, 8);
    EXPECT_EQ(keys.Left(), 1u);
    EXPECT_TRUE(SameCells(before, screen));

    dg[3] = std::string(72, 'w'); // the widest that fits: columns 1 to 78
    keys.Script({kEnter});
    Run(find, 8, replace, 8);
    // The refused run read no key, so read 0 is from this run. Text starts 4 columns right of the
    // border: 1 + 4 = 5 here, 26 + 4 = 30 in the first test.
    EXPECT_EQ(Text(reads.at(0), 16, 5, 72), dg[3]);
    EXPECT_TRUE(SameCells(before, screen));
}

} // namespace
} // namespace zorbix::test
