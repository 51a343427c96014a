/*
 * Checks how DialogBox places its box, draws the text lines and the framed field, edits the answer
 * and puts the screen back. Save and the tests fill dg, ans and format, queue the keys and call
 * Dialog, which passes the lines on and stores the answer in ans and exk. The positions follow
 * from the sizes: the box has five rows more than its text lines, and centred parts start at half
 * the free space, a half being rounded to the even number. Boxes that do not fit are refused
 * before a key is read.
 */
#include "fieldedit/dialog_box.h"

#include <gtest/gtest.h>

#include "field_fixture.h"
#include "fieldedit/edit_format.h"

namespace zorbix::test {
namespace {

class DialogBoxTest : public FieldTest {
  protected:
    // The Save dialog of the screen editor: two lines above, none below, a file name field.
    void Save(std::string start, std::vector<Key> k)
    {
        // Lines count from 1; dg[0] is not passed to the dialog.
        dg[1] = "Save this Screen as ...";
        dg[2] = "";
        for (Key key : k)
            keys.Push(key);
        // ans serves as the starting value and later receives the answer.
        ans = start;
        format = "########";
        Dialog(2, 0,
               {.field_length = 8, .frame = {0, 7}, .text = {0, 7}, .placement = Placement::Centre},
               ans, format);
    }
    // Shows dg lines 1 ... above + below; the answer goes to `ans` and `exk`.
    void Dialog(int above, int below, DialogLayout layout, const std::string& start,
                const std::string& edit_format)
    {
        // dg has 22 strings and the first is skipped, so above + below may be at most 21.
        const std::vector<std::string> lines(dg.begin() + 1, dg.begin() + 1 + above + below);
        // The layout's own line count is overwritten here, which is why the callers leave it out.
        layout.lines_above = above;
        const DialogAnswer answer = DialogBox(console, layout, lines, start, edit_format);
        // start may refer to ans itself, so ans must not be written before DialogBox has returned.
        ans = answer.text;
        exk = answer.exit;
    }
    // Turns the number in a case table into a placement; any number but 0 and 1 means the bottom.
    static Placement ToPlacement(int placement)
    {
        return placement == 0   ? Placement::Top
               : placement == 1 ? Placement::Centre
                                : Placement::Bottom;
    }
    std::array<std::string, 22> dg;
    std::string ans, format;
    FieldExit exk = FieldExit::None;
};

// The 23 characters of the text, a blank on each side and the border make 27 columns, starting at
// 53 / 2 = 26.5, rounded to 26. Two lines, three rows for the framed field and two border rows
// make 7, starting at row 18 / 2 = 9.
TEST_F(DialogBoxTest, SaveDialogGeometry)
{
    const Screen before = screen;
    Save("MYSCR", {Char('a'), Char('b'), Char('c'), kEnter});
    const Screen& shown = reads.at(0);
    // Box of 27 x 7 from row 9, column 26, shadow right and below.
    EXPECT_EQ(Text(shown, 9, 26, 1), "\xDA");
    EXPECT_EQ(Text(shown, 9, 52, 1), "\xBF");
    EXPECT_EQ(Text(shown, 15, 26, 1), "\xC0");
    EXPECT_EQ(Text(shown, 15, 52, 1), "\xD9");
    // The shadow is sampled one row below the bottom edge and two columns to the right of the
    // right edge.
    EXPECT_EQ(shown.At(16, 27).attr, Attribute(7, 0));
    EXPECT_EQ(shown.At(10, 54).attr, Attribute(7, 0));
    EXPECT_EQ(Text(shown, 10, 27, 25), " Save this Screen as ... ");
    EXPECT_EQ(Text(shown, 10, 28, 23), "Save this Screen as ...");
    // Field frame from column 35, the field on row 13 from column 36.
    EXPECT_EQ(Text(shown, 12, 35, 10), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(Text(shown, 13, 35, 10), "\xB3MYSCR   \xB3");
    EXPECT_EQ(shown.cursor.row, 13);
    EXPECT_EQ(shown.cursor.col, 36);
    EXPECT_EQ(shown.At(13, 36).attr, Attribute(0, 7));

    EXPECT_EQ(ans, "ABC"); // upper-cased
    EXPECT_EQ(exk, FieldExit::Enter);
    EXPECT_TRUE(SameCells(before, screen));
    EXPECT_FALSE(screen.cursor.visible);
}

// The typed x is dropped, and the start comes back without its outer blanks.
TEST_F(DialogBoxTest, EscGivesBackTheStartingValue)
{
    const Screen before = screen;
    Save(" MYSCR ", {Char('x'), kEsc});
    EXPECT_EQ(ans, "MYSCR");
    EXPECT_EQ(exk, FieldExit::Esc);
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(DialogBoxTest, TabEndsTheDialogToo)
{
    Save("MYSCR", {kTab});
    EXPECT_EQ(ans, "MYSCR");
    EXPECT_EQ(exk, FieldExit::Tab);
}

// Without a format the field takes any characters over its length, so the start *.* can be shown
// in it; letters still come back in upper case.
TEST_F(DialogBoxTest, EmptyFormatBecomesHashesAndLettersGoUpperCase)
{
    const Screen before = screen;
    dg[1] = "  Enter a file specification:  ";
    dg[2] = "   ";
    keys.Type("abc");
    keys.Push(kEnter);
    ans = "*.*";
    format = "";
    Dialog(1, 1,
           {.field_length = 20, .frame = {0, 7}, .text = {0, 7}, .placement = Placement::Centre},
           ans, format);
    EXPECT_EQ(ans, "ABC");
    // h = 7 from row 9; w = 27, box from column nearest(49 / 2) = 24.
    const Screen& shown = reads.at(0);
    EXPECT_EQ(Text(shown, 9, 24, 1), "\xDA");
    // The line is trimmed before it is measured: 27 characters remain and, with two blanks and two
    // borders, give the box 31 columns.
    EXPECT_EQ(Text(shown, 10, 26, 27), "Enter a file specification:");
    EXPECT_EQ(shown.cursor.row, 12);
    EXPECT_EQ(shown.cursor.col, 30);
    EXPECT_EQ(Text(shown, 12, 30, 20), "*.*                 ");
    EXPECT_TRUE(SameCells(before, screen));
}

// A point in the format selects the number editor: the start is aligned to 5.30, the cursor stands
// on the last cell, 36 + 6 = 42, and the 7 enters as the last decimal.
TEST_F(DialogBoxTest, FormatWithPointIsEditedAsANumber)
{
    const Screen before = screen;
    dg[1] = "Amount";
    keys.Script({Char('7'), kEnter});
    ans = "5.3";
    format = "9999.99";
    Dialog(1, 0,
           {.field_length = 7, .frame = {0, 7}, .text = {0, 7}, .placement = Placement::Centre},
           ans, format);
    // h = 6 from row nearest(19 / 2) = 10; field column nearest(73 / 2) = 36.
    EXPECT_EQ(Shown(0, 13, 36, 7), "   5.30");
    EXPECT_EQ(reads.at(0).cursor.col, 42);
    EXPECT_EQ(ans, ".07");
    EXPECT_EQ(exk, FieldExit::Enter);
    EXPECT_TRUE(SameCells(before, screen));
}

// Seven rows at the bottom fill rows 19 to 25, which leaves no row for a shadow below, and the
// test expects none at the right either.
TEST_F(DialogBoxTest, PlacementTopAndBottom)
{
    struct Case {
        int placement, top;
        bool shadow;
    };
    const Case cases[] = {{0, 1, true}, {2, 19, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "placement " << c.placement);
        reads.clear();
        const Screen before = screen;
        dg[1] = "Name";
        dg[2] = "below";
        keys.Script({kEnter});
        ans = "X";
        format = "";
        Dialog(1, 1,
               {.field_length = 8,
                .frame = {14, 0},
                .text = {0, 7},
                .placement = ToPlacement(c.placement)},
               ans, format);
        const Screen& shown = reads.at(0);
        EXPECT_EQ(Text(shown, c.top, 34, 1), "\xDA");
        EXPECT_EQ(Text(shown, c.top + 6, 34, 1), "\xC0");
        EXPECT_EQ(Text(shown, c.top + 5, 37, 7), " below ");
        // The border has the frame colours, the area inside it the text colours.
        EXPECT_EQ(shown.At(c.top, 34).attr, Attribute(14, 0));
        EXPECT_EQ(shown.At(c.top + 1, 35).attr, Attribute(0, 7));
        // Column 46 is the first one to the right of the 12 columns from 34. The patterned
        // background there is not 7 on 0, so the colour alone tells whether a shadow was drawn.
        EXPECT_EQ(shown.At(c.top + 2, 46).attr == Attribute(7, 0), c.shadow);
        EXPECT_EQ(ans, "X");
        EXPECT_TRUE(SameCells(before, screen));
    }
}

// Centring sets limits below the screen size: 24 rows would start at 1 / 2 = 0.5, rounded to row
// 0, and a line of 75 characters makes a box of 79 columns, which would start at column 0 in the
// same way.
TEST_F(DialogBoxTest, RefusesBoxesThatDoNotFit)
{
    struct Case {
        const char* what;
        int above, below, length, placement;
        std::string line;
    };
    const Case cases[] = {
        {"more than 25 rows", 21, 0, 8, 1, "x"},
        {"a centred box of 24 rows", 19, 0, 8, 1, "x"},
        {"a centred box of 25 rows", 10, 10, 8, 1, "x"},
        {"no field", 1, 0, 0, 1, "x"},
        {"a line wider than the screen", 1, 0, 8, 1, std::string(75, 'w')},
        {"a field wider than the screen", 1, 0, 76, 1, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Screen before = screen;
        dg.fill(c.line);
        keys.Script({kEnter});
        ans = "start";
        format = "";
        // Set to another exit first, so that None can only come from the refused dialog.
        exk = FieldExit::Tab;
        Dialog(c.above, c.below,
               {.field_length = c.length,
                .frame = {0, 7},
                .text = {0, 7},
                .placement = ToPlacement(c.placement)},
               ans, format);
        EXPECT_EQ(ans, "start");
        EXPECT_EQ(exk, FieldExit::None);
        EXPECT_EQ(keys.Left(), 1u) << "no key read";
        EXPECT_TRUE(SameCells(before, screen));
        // Takes the unread Enter out of the queue; otherwise the next case would count two keys
        // left.
        keys.Read(screen);
    }
}

// The counterparts of the refused boxes, one step smaller: 18 + 5 = 23 rows start at row 1, and 74
// + 4 = 78 columns at column 1. At the top, 20 + 5 = 25 rows fill the screen.
TEST_F(DialogBoxTest, LargestBoxesThatFit)
{
    struct Case {
        const char* what;
        int above, length, placement;
        std::string line;
    };
    const Case cases[] = {
        {"a centred box of 23 rows", 18, 8, 1, "x"},
        {"a box of 25 rows at the top", 20, 8, 0, "x"},
        {"a line of 74 characters", 1, 8, 1, std::string(74, 'w')},
        {"a field of 74 characters", 1, 74, 1, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reads.clear();
        const Screen before = screen;
        dg.fill(c.line);
        keys.Script({Char('q'), kEnter});
        ans = "start";
        format = "";
        Dialog(c.above, 0,
               {.field_length = c.length,
                .frame = {0, 7},
                .text = {0, 7},
                .placement = ToPlacement(c.placement)},
               ans, format);
        EXPECT_EQ(ans, "Q");
        EXPECT_EQ(exk, FieldExit::Enter);
        // Without this check, a dialog that drew nothing would also pass the comparison after it.
        EXPECT_FALSE(SameCells(before, reads.at(0)));
        EXPECT_TRUE(SameCells(before, screen));
    }
}

} // namespace
} // namespace zorbix::test
