/*
 * Checks the title box, the three information pages and the two notice boxes by comparing screen
 * cells with expected characters and colours. Each test makes a Pages, whose screen is painted
 * before the tested function draws, so leftovers and restored cells can be told from fresh
 * drawing. Keys are scripted first, then the function runs on t.console; after that t.shown holds
 * the screens as they stood at key reads and t.screen the final one. Rows and columns count from 1
 * on a 25 by 80 screen, and an attribute has the background in its high hex digit, the foreground
 * in its low one.
 */
#include "ui/title.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_console.h"
#include "support/scripted_keyboard.h"
#include "ui/msg_line.h"
#include "video/console.h"
#include "video/keyboard.h"

namespace zorbix {
namespace {

using test::SameCells;
using test::Text;

struct Pages : test::RecordingConsole {
    Pages()
    {
        // Painting must come before the copy: Notices compares the final screen with `before`, so
        // both have to start out the same.
        test::Paint(screen);
        before = screen;
    }
    Screen before;
};

// The page frame: a double line round the whole screen, white on blue, inside cleared.
void ExpectFrame(const Screen& s)
{
    EXPECT_EQ(s.At(1, 1), (Cell{201, 0x17}));
    EXPECT_EQ(s.At(25, 80), (Cell{188, 0x17}));
    EXPECT_EQ(s.At(13, 1).ch, 186);
    EXPECT_EQ(s.At(1, 40).ch, 205);
}

TEST(TitleBox, ShadedScreenWithTheBoxOnRowsTwoToFive)
{
    Pages t;
    TitleBox(t.console);
    EXPECT_EQ(t.keys.reads, 0); // it reads no key
    // The colours left set are 7 on 1, the 0x17 of the shaded background, not the 0x70 of the box
    // drawn over it.
    EXPECT_EQ(t.console.fg(), 7);
    EXPECT_EQ(t.console.bg(), 1);
    EXPECT_EQ(t.screen.At(1, 1), (Cell{201, 0x17}));
    EXPECT_EQ(t.screen.At(25, 80), (Cell{188, 0x17}));
    EXPECT_EQ(t.screen.At(24, 2), (Cell{176, 0x17})); // light shade inside
    EXPECT_EQ(t.screen.At(10, 40), (Cell{176, 0x17}));
    EXPECT_EQ(t.screen.At(2, 19), (Cell{176, 0x17}));

    // The corners put the box on columns 20 to 59, 40 wide, with 38 columns inside for text.
    EXPECT_EQ(t.screen.At(2, 20), (Cell{201, 0x70}));
    EXPECT_EQ(t.screen.At(5, 59), (Cell{188, 0x70}));
    EXPECT_EQ(t.screen.At(3, 21).attr, 0x70);
    EXPECT_EQ(Text(t.screen, 3, 30, 19), "The TAMRIX DataBase");
    EXPECT_EQ(t.screen.At(3, 29).ch, ' ');

    // The credit line: centred, names the program and its language, inside the box.
    std::string credit = Text(t.screen, 4, 21, 38);
    // An offset into the inside of the box, so adding 21 gives the screen column. It has to be
    // taken before trim removes the leading blanks it counts.
    const size_t first = credit.find_first_not_of(' ');
    // A blank row stops the test here, since npos would make no sense as a column in the sum
    // below.
    ASSERT_NE(first, std::string::npos);
    trim(credit);
    EXPECT_EQ(static_cast<int>(first) + 21, Half(80 - static_cast<int>(credit.size())));
    EXPECT_NE(credit.find("ZORBIX"), std::string::npos);
    EXPECT_NE(credit.find("C++"), std::string::npos);
    // The side borders still stand, so the credit line has not run over them.
    EXPECT_EQ(t.screen.At(4, 20).ch, 186);
    EXPECT_EQ(t.screen.At(4, 59).ch, 186);

    // Shadow: colours only, the shade stays.
    for (int row = 3; row <= 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(t.screen.At(row, 60), (Cell{176, 0x07}));
        EXPECT_EQ(t.screen.At(row, 61), (Cell{176, 0x07}));
        // The shadow is two columns wide, 60 and 61; column 62 keeps the background's own colour.
        EXPECT_EQ(t.screen.At(row, 62), (Cell{176, 0x17}));
    }
    // Below the box the shadow starts one column in from the left edge, at 21 and not 20.
    EXPECT_EQ(t.screen.At(6, 21), (Cell{176, 0x07}));
    EXPECT_EQ(t.screen.At(6, 20), (Cell{176, 0x17}));
}

TEST(FormatsInformation, ThreePagesEachUntilOneKey)
{
    Pages t;
    t.keys.Script({kF10, Char('x'), kEsc}); // extended keys end a page too
    FormatsInformation(t.console);
    EXPECT_EQ(t.keys.Left(), 0u);
    // Fatal on failure, because the checks below index t.shown by page number.
    ASSERT_EQ(t.shown.size(), 3u);
    for (const Screen& s : t.shown)
        ExpectFrame(s);

    // `page` counts from 0, while `row` and `col` are screen positions. `col` is where the first
    // visible character stands, which may be to the right of where the stored line starts.
    struct Line {
        int page, row, col;
        std::string text;
    };
    const std::vector<Line> lines = {
        {0, 2, 9, "numeric formats allow higest value of format position."},
        {0, 3, 7, "* only formats with astric are allowed in TAMRIX all others maybe"},
        {0, 4, 9, "used in source code created by TAMRIX."},
        {0, 5, 3, "* format$ = 99 numbers only  < (99 max) each digit = to max value"},
        {0, 6, 3, "* format$ = 19 (19) is max value"},
        {0, 7, 3, "* format$ = 999-99-9999 SS number"},
        {0, 8, 3, "* format$ = 999-9999       7  digit phone"},
        {0, 9, 3, "* format$ = (999) 999-9999 10 digit phone"},
        {0, 10, 3, "* format$ = 19/39/99  date format"},
        {0, 11, 3, "* format$ = ######## alphanumeric set for 8 characters (maybe more or less)"},
        {0, 12, 3, "* format$ = @@@@@@@@ alpha only   same as above"},
        {0, 13, 5, "format$ = Y/N:*    force YN answer, prompt maybe included in format."},
        {0, 14, 5, "format$ = M/F:|    force MF answer, same as above."},
        {0, 15, 5, "format$ = ~        force enter key for prompts or other exit key."},
        {0, 16, 5, "format$ = may be any format you can create in a basic string"},
        {0, 17, 15, "even you can include the Prompt if you like."},
        {0, 19, 5, "format$ = Test Data: 99  <- this format will print,"},
        {0, 20, 5, "Displays  Test Data: your value passed in the the length of 2"},
        {0, 21, 26, "Allows numbers 1 to 99."},
        {0, 24, 15, "(ANY KEY) to continue."},
        {1, 5, 24, "The TAMRIX program generator"},
        {1, 10, 15, "The program allows the user to create a new DATABASE"},
        {1, 11, 15, "or to EDIT an existing program  DATABASE."},
        {1, 12, 15, "The program allows the user to create a new Qbasic"},
        {1, 13, 15, "program or recreate a modified  DATABASE from user"},
        {1, 14, 15, "data with changes ."},
        {1, 21, 15, "(ANY KEY) next page."},
        {2, 5, 25, "THE TAMRIX (DATABASE)"},
        {2, 22, 15, "(ANY KEY)  Returns to TAMRIX"},
    };
    const int from_col[] = {2, 15, 15}; // where each page's stored lines start
    for (const Line& l : lines) {
        SCOPED_TRACE(testing::Message() << "page " << l.page + 1 << " row " << l.row);
        const Screen& s = t.shown[static_cast<size_t>(l.page)];
        const int width = static_cast<int>(l.text.size());
        EXPECT_EQ(Text(s, l.row, l.col, width), l.text);
        // the leading blanks belong to the line: bright white on blue from the start column
        const int start = from_col[l.page];
        // Columns 2 to col - 1 must be blank. For page 2, row 5 that is 22 blanks, columns 2 to
        // 23, before the text at column 24.
        EXPECT_EQ(Text(s, l.row, 2, l.col - 2), std::string(static_cast<size_t>(l.col - 2), ' '));
        EXPECT_EQ(s.At(l.row, start).attr, 0x1F);
        EXPECT_EQ(s.At(l.row, l.col).attr, 0x1F);
        // The cell left of the start keeps the page colour 0x17, which shows where the bright text
        // begins. Page 1 starts at column 2, right beside the frame, so it has no such cell to
        // check.
        if (start > 2) {
            EXPECT_EQ(s.At(l.row, start - 1).attr, 0x17);
        }
        // nothing after the text up to the frame
        const int after = l.col + width;
        // Stops at column 79, as column 80 is the frame. The 75 characters on page 1, row 11 start
        // at column 3, so `after` is 78 and two blanks remain.
        EXPECT_EQ(Text(s, l.row, after, 80 - after),
                  std::string(static_cast<size_t>(80 - after), ' '));
    }

    // Page 1: 20 lines on rows 2-17, 19-21 and 24; the rest of the inside is blank.
    for (int row : {18, 22, 23}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Text(t.shown[0], row, 2, 78), std::string(78, ' '));
        EXPECT_EQ(t.shown[0].At(row, 2).attr, 0x17);
    }

    // Pages 2 and 3: our own lines name the program and its language; only the listed rows
    // carry text.
    auto row_text = [](const Screen& s, int row) { return Text(s, row, 2, 78); };
    // The two rows are joined, so either name may stand on either row and the rest of the wording
    // stays free.
    const std::string language = row_text(t.shown[1], 8) + row_text(t.shown[1], 9);
    EXPECT_NE(language.find("C++"), std::string::npos);
    EXPECT_NE(language.find("ZORBIX"), std::string::npos);
    for (int row : {2, 3, 4, 6, 7, 15, 16, 17, 18, 19, 20, 22, 23, 24}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(row_text(t.shown[1], row), std::string(78, ' '));
    }
    std::string credits;
    for (int row = 6; row <= 20; ++row) {
        const std::string text = row_text(t.shown[2], row);
        const size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos) {
            // row_text starts at column 2, so column 15 is offset 13. Blank rows between the
            // credits are allowed.
            EXPECT_EQ(first, 13u) << "row " << row; // from column 15
        }
        credits += text;
    }
    EXPECT_NE(credits.find("ZORBIX"), std::string::npos);
    for (int row : {2, 3, 4, 21, 23, 24})
        EXPECT_EQ(row_text(t.shown[2], row), std::string(78, ' ')) << "row " << row;
}

TEST(FormatsInformation, EachPageTakesOneKeyAndLeavesTheLastPageShown)
{
    Pages t;
    t.keys.Script({Char(' '), Char(' ')});
    // Two keys end the first two pages and the third read finds the script empty. Its screen is
    // still recorded, which is why three are expected below.
    EXPECT_THROW(FormatsInformation(t.console), ScriptEnd); // waiting on the third page
    ASSERT_EQ(t.shown.size(), 3u);
    EXPECT_EQ(Text(t.screen, 5, 25, 21), "THE TAMRIX (DATABASE)");
    // Page 1 had "numeric formats" in these 15 cells, so blanks prove that the old page was
    // cleared.
    EXPECT_EQ(Text(t.screen, 2, 9, 15), std::string(15, ' ')); // page 1 is gone
}

TEST(Notices, CentredBoxesWithTheirLinesThenTheScreenBack)
{
    struct Case {
        const char* name;
        void (*show)(Console&);
        int top, left, bottom, right;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        // 5 lines, longest 30: 34 x 9 at row 8, column 23
        {"no data file",
         NoDataFileNotice,
         8,
         23,
         16,
         56,
         {"You have't created a data file", "so no fielf data can be used",
          "design or select another file", "", "Press any key to continue"}},
        // 4 lines, longest 25: 29 x 8 at row 8, column 26
        {"empty database",
         EmptyDatabaseNotice,
         8,
         26,
         15,
         54,
         {"There are no Records", "in the database !", "", "Press any key to continue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh screen for each case, so one notice cannot affect the comparison made for the
        // next.
        Pages t;
        t.keys.Script({kDown});
        c.show(t.console);
        ASSERT_EQ(t.shown.size(), 1u);
        const Screen& s = t.shown[0];
        // border style 3: double top and bottom, single sides
        EXPECT_EQ(s.At(c.top, c.left), (Cell{213, 0x70}));
        EXPECT_EQ(s.At(c.bottom, c.right), (Cell{190, 0x70}));
        EXPECT_EQ(s.At(c.top, c.left + 1).ch, 205);
        EXPECT_EQ(s.At(c.top + 1, c.left).ch, 179);
        EXPECT_EQ(s.At(c.bottom + 1, c.right + 2).attr, 0x07); // shadow
        const int w = c.right - c.left + 1;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const std::string& line = c.lines[i];
            // One blank row lies between the top border and the first line: with the top at row 8,
            // the text starts on row 10.
            const int row = c.top + static_cast<int>(i) + 2;
            // Each line is centred on its own within the box width. The 30-character line in the
            // 34-wide box has 4 columns to share, so it starts at column 25.
            const int col = c.left + Half(w - static_cast<int>(line.size()));
            SCOPED_TRACE(line);
            EXPECT_EQ(Text(s, row, col, static_cast<int>(line.size())), line);
            // Searches the inside of the box, which begins at left + 1, hence the extra 1 taken
            // off. An empty line must leave its row blank, so nothing is found.
            EXPECT_EQ(Text(s, row, c.left + 1, w - 2).find_first_not_of(' '),
                      line.empty() ? std::string::npos : static_cast<size_t>(col - c.left - 1));
        }
        // Covers the shadow as well as the box, since both lie over painted cells that must come
        // back.
        EXPECT_TRUE(SameCells(t.before, t.screen));
    }
}

} // namespace
} // namespace zorbix
