#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "editor/edit_screen.h"
#include "editor/field_placement.h"
#include "editor/field_positions.h"
#include "editor/line_edit.h"
#include "support/editor_harness.h"
#include "support/placeholder.h"
#include "video/cells.h"

namespace zorbix {
namespace {

using test::Harness;
using test::SameCells;
using test::Text;

using EditCommandId = void (*)(Program&);
// Plain function pointers taking just the program, so that a table row can name the command it
// tests and one loop can run them all.
constexpr EditCommandId kCopyAbove = CopyAboveLine, kCenter = CenterLine,
                        kInsertLine = InsertBlankLine, kDeleteLine = DeleteLine,
                        kInsertColumn = InsertColumn, kDeleteColumn = DeleteColumn,
                        kFindReplace = FindAndReplace, kClear = EraseDesign;

// Typing 'x' in insert mode and Del's pull at the cursor, as the surface keys run them.
void TypeInserting(Program& p) { InsertInRow(p, p.editor.row, p.editor.col, 'x'); }
void Pull(Program& p) { DeleteInRow(p, p.editor.row, p.editor.col); }
constexpr EditCommandId kTypeInserting = TypeInserting, kPull = Pull;

// Design lines are compared whole, so expected text needs its blanks up to column 80. Text longer
// than that is cut.
std::string Padded(const std::string& text)
{
    std::string line = text;
    line.resize(80, ' ');
    return line;
}

// Every line different in every column: row t, column c holds 'A' + (t + c) mod 26.
std::string Pattern(int row)
{
    std::string line;
    // Row 1 starts with C (2 mod 26) and ends with D (81 mod 26 = 3). Neighbouring columns differ,
    // so a line shifted by a single column is wrong in every shifted cell and not just at the
    // edge.
    for (int col = 1; col <= 80; ++col)
        line += static_cast<char>('A' + (row + col) % 26);
    return line;
}

// A design shown as the editor shows it, for running the commands directly.
struct ShownDesign : Harness {
    // Fills the screen and empties the design, so each test starts from the same state and has to
    // set only the lines it cares about.
    ShownDesign()
    {
        FillRegion(screen, 1, 1, 25, 80, 32, 0, 7, 1);
        ClearDesign(program);
    }
    // Redraws the line at once: the commands are tested on a screen that already agrees with the
    // design, and a cell they forget to redraw then shows up as old text.
    void SetLine(int row, const std::string& text)
    {
        program.design.SetLine(row, Padded(text));
        RedrawLine(program, row);
    }
    // `before` is taken after all set-up and right before the command, because Check needs it to
    // tell which cells showed the design. Check is therefore only of use after Run.
    void Run(EditCommandId command, int row, int col)
    {
        before = screen;
        program.editor.row = row;
        program.editor.col = col;
        command(program);
    }
    // The design holds `expected` and the screen shows it where it showed the old lines.
    void Check(const std::array<std::string, 26>& expected)
    {
        test::ExpectDesignShown(program, before, screen, expected);
    }
    // A copy of the lines, indexed by row number, with entry 0 belonging to no row. Tests take it
    // before the command and change just the rows they expect to differ.
    std::array<std::string, 26> Lines() const { return test::DesignLines(program.design); }

    Screen before;
};

using Editor = test::CommandEditor;

// Arrow keys that take the cursor from (row1, col1) to (row2, col2).
std::vector<Key> Moves(int row1, int col1, int row2, int col2)
{
    // At most one of the two row loops and one of the two column loops runs, rows first. Equal
    // positions give no keys.
    std::vector<Key> keys;
    for (int r = row1; r < row2; ++r)
        keys.push_back(kDown);
    for (int r = row1; r > row2; --r)
        keys.push_back(kUp);
    for (int c = col1; c < col2; ++c)
        keys.push_back(kRight);
    for (int c = col1; c > col2; --c)
        keys.push_back(kLeft);
    return keys;
}

TEST(CopyAboveLine, CopiesAndMovesDownWrappingFromRow25)
{
    struct Case {
        int row;
        int row_after;
    };
    const Case cases[] = {{3, 4}, {25, 1}}; // row 25 of the screen is the status line
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Editor ed;
        // Runs at the first read, before a key is handled, and writes the design only; the screen
        // gets the copied line from the command itself.
        ed.commands[0] = [&] {
            ed.program.design.SetLine(c.row - 1, Padded("above \xDB\xDB"));
            ed.program.design.SetLine(c.row, Padded("old"));
        };
        std::vector<Key> keys = Moves(1, 1, c.row, 7);
        // Hooked in under the number of move keys, so it runs when the cursor has arrived: for row
        // 3, column 7 that is 2 down and 6 right, 8 keys.
        ed.commands[static_cast<int>(keys.size())] = [&] { kCopyAbove(ed.program); };
        keys.push_back(kF5); // any key: the loop goes on after the command
        ed.Run(keys);
        EXPECT_EQ(ed.Line(c.row), Padded("above \xDB\xDB"));
        // On row 25 the screen holds the status line, so there only the design can be checked.
        if (c.row < 25) {
            EXPECT_EQ(Text(ed.screen, c.row, 1, 10), "above \xDB\xDB  ");
        }
        EXPECT_EQ(ed.program.design.FieldAt(c.row, 7), 0); // copied placeholders are plain text
        EXPECT_EQ(ed.program.editor.row, c.row_after);
        EXPECT_EQ(ed.program.editor.col, 7);
    }
}

// Row 1 has no line above it: the line and the cursor stay as they are.
TEST(CopyAboveLine, RowOneIsLeftAlone)
{
    ShownDesign d;
    d.SetLine(1, "keep me");
    std::array<std::string, 26> expected = d.Lines();
    // Called directly, as the cursor has to be on row 1 and no status line or record is involved.
    d.Run(kCopyAbove, 1, 5);
    d.Check(expected);
    EXPECT_EQ(d.program.editor.row, 1);
    EXPECT_EQ(d.program.editor.col, 5);
}

TEST(CenterLine, RoundsTheMarginHalfToEven)
{
    struct Case {
        std::string line;
        std::string expected;
    };
    const Case cases[] = {
        {"", std::string(80, ' ')},
        {std::string(80, 'x'), std::string(80, 'x')},
        {"abcde", std::string(38, ' ') + "abcde" + std::string(37, ' ')},
        {"abcdefg", std::string(36, ' ') + "abcdefg" + std::string(37, ' ')},
        {std::string(60, ' ') + "a b", std::string(38, ' ') + "a b" + std::string(39, ' ')},
        {std::string(79, 'y'), std::string(79, 'y') + " "},
        {" " + std::string(78, 'z'), " " + std::string(78, 'z') + " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ShownDesign d;
        d.SetLine(9, c.line);
        d.program.design.Map().At(9, 1) = 2;
        std::array<std::string, 26> expected = d.Lines();
        expected[9] = c.expected;
        d.Run(kCenter, 9, 1);
        d.Check(expected);
        // The map follows the text, as far as the row reaches.
        const auto lead = [](const std::string& t) {
            const size_t at = t.find_first_not_of(' ');
            return at == std::string::npos ? 0 : static_cast<int>(at);
        };
        const int col = 1 + lead(c.expected) - lead(c.line);
        if (col >= 1)
            EXPECT_EQ(d.program.design.FieldAt(9, col), 2);
    }
}

TEST(LineCommands, InsertAndDeleteLines)
{
    struct Case {
        const char* name;
        EditCommandId command;
        int row;
        std::function<std::string(int)> expected; // line t after, from the numbered lines
    };
    // Each line carries its own number, so a line that is moved too far, lost or doubled can be
    // told from the failure output.
    auto numbered = [](int t) { return Padded("line " + std::to_string(t)); };
    const std::string blank(80, ' ');
    const Case cases[] = {
        {"insert at 25 blanks 25", kInsertLine, 25,
         [&](int t) { return t == 25 ? blank : numbered(t); }},
        {"insert at 3", kInsertLine, 3,
         [&](int t) { return t < 3    ? numbered(t)
                             : t == 3 ? blank
                                      : numbered(t - 1); }},
        {"insert at 1", kInsertLine, 1, [&](int t) { return t == 1 ? blank : numbered(t - 1); }},
        {"delete at 25 blanks 25", kDeleteLine, 25,
         [&](int t) { return t == 25 ? blank : numbered(t); }},
        {"delete at 24", kDeleteLine, 24,
         [&](int t) { return t == 25   ? blank
                             : t == 24 ? numbered(25)
                                       : numbered(t); }},
        {"delete at 1", kDeleteLine, 1, [&](int t) { return t == 25 ? blank : numbered(t + 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownDesign d;
        for (int t = 1; t <= 25; ++t)
            d.SetLine(t, numbered(t));
        std::array<std::string, 26> expected;
        // Entry 0 is left an empty string, as in the lines the design is compared with.
        for (int t = 1; t <= 25; ++t)
            expected[t] = c.expected(t);
        // Column 30 is arbitrary for a line command; the check below is that row and column both
        // stay.
        d.Run(c.command, c.row, 30);
        d.Check(expected);
        EXPECT_EQ(d.program.editor.row, c.row);
        EXPECT_EQ(d.program.editor.col, 30);
    }
}

TEST(ColumnCommands, InsertAndDeleteColumns)
{
    struct Case {
        const char* name;
        EditCommandId command;
        int col;
        std::function<std::string(const std::string&)> expected;
    };
    // Each function turns one old line into the new one and has to return 80 characters. Inserting
    // at 40 keeps 39, adds a blank and takes the next 40, so the old column 80 is dropped;
    // deleting adds a blank at the end instead.
    const Case cases[] = {
        {"insert at 80 blanks column 80", kInsertColumn, 80,
         [](const std::string& s) { return s.substr(0, 79) + " "; }},
        {"insert at 1", kInsertColumn, 1,
         [](const std::string& s) { return " " + s.substr(0, 79); }},
        {"insert at 40", kInsertColumn, 40,
         [](const std::string& s) { return s.substr(0, 39) + " " + s.substr(39, 40); }},
        {"delete at 1 shifts left", kDeleteColumn, 1,
         [](const std::string& s) { return s.substr(1) + " "; }},
        {"delete at 80", kDeleteColumn, 80,
         [](const std::string& s) { return s.substr(0, 79) + " "; }},
        {"delete at 40", kDeleteColumn, 40,
         [](const std::string& s) { return s.substr(0, 39) + s.substr(40) + " "; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownDesign d;
        std::array<std::string, 26> expected;
        for (int t = 1; t <= 25; ++t) {
            d.SetLine(t, Pattern(t));
            expected[t] = c.expected(Pattern(t));
        }
        // The cursor is on row 12, yet all 25 rows are expected to shift: these commands work on
        // the column through the whole design.
        d.Run(c.command, 12, c.col);
        d.Check(expected);
    }
}

// Find and replace, with the keys typed into its dialog.
struct Replace : ShownDesign {
    // Hides the Run of the base, which is called by its full name below. The keys have to be
    // queued first, since the command reads them while it runs.
    void Run(const std::string& find, const std::string& replacement)
    {
        keys.Type(find);
        keys.Push(kEnter);
        keys.Type(replacement);
        keys.Push(kEnter);
        // Replaced at each read, so what remains is the screen at the last Enter, when both
        // prompts are showing.
        keys.on_read = [this](const Screen& s) { dialog = s; };
        ShownDesign::Run(kFindReplace, 1, 1);
        // Both texts and both Enters must be used up by the dialog; a key left over would mean
        // that it closed early.
        EXPECT_EQ(keys.Left(), 0u);
    }
    Screen dialog;
};

TEST(FindAndReplace, PadsTheShorterTextWithBlanks)
{
    struct Case {
        const char* find;
        const char* replacement;
        std::string line, expected;
    };
    // In the second case X becomes "X  ", so each ABC shrinks to one letter and two blanks while
    // the rest of the line keeps its columns. In the first, the last AB matches because the blank
    // after it is part of the padded line. The Z case puts the match in column 80, the last place
    // one can be.
    const Case cases[] = {
        // AB is looked for as "AB " and its three characters are overwritten.
        {"AB", "XYZ", "AB ABC AB", "XYZABC XYZ"},
        {"ABC", "X", "ABCABC ABC", "X  X   X  "},
        {"cat", "dog", "cat concat cats", "dog condog dogs"},
        {"Q", "R", "no such letter", "no such letter"},
        {"Z", "W", std::string(79, ' ') + "Z", std::string(79, ' ') + "W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find);
        Replace d;
        d.SetLine(4, c.line);
        // Two rows away from the cursor's row 1, so the search has to cover the design and not
        // just the current line.
        d.SetLine(20, c.line);
        std::array<std::string, 26> expected = d.Lines();
        expected[4] = expected[20] = Padded(c.expected);
        d.Run(c.find, c.replacement);
        d.Check(expected);
        EXPECT_EQ(Text(d.dialog, 8, 30, 7), "Find...");
        EXPECT_EQ(Text(d.dialog, 12, 30, 22), "and replace it with...");
        EXPECT_FALSE(d.screen.cursor.visible);
    }
}

// Replacing AB by BA moves each B left one step a time; 80 steps move the first two B's of
// 40 A's and 40 B's to the front, on every line anew.
TEST(FindAndReplace, StopsAfter80ReplacementsInALine)
{
    Replace d;
    const std::string line = std::string(40, 'A') + std::string(40, 'B');
    d.SetLine(1, line);
    d.SetLine(25, line);
    std::array<std::string, 26> expected = d.Lines();
    expected[1] = expected[25] = "BB" + std::string(40, 'A') + std::string(38, 'B');
    d.Run("AB", "BA");
    d.Check(expected);
}

TEST(FindAndReplace, ReplacementHoldingTheFindTextEnds)
{
    Replace d;
    d.SetLine(2, "xx");
    std::array<std::string, 26> expected = d.Lines();
    // The line does not run out of matches, so it is the limit of 80 replacements that ends the
    // work on it.
    d.Run("x", "x"); // found again in the same place every time
    d.Check(expected);
}

// An empty find text would be padded to blanks and replace them: nothing is replaced.
TEST(FindAndReplace, EmptyFindTextReplacesNothing)
{
    Replace d;
    d.SetLine(3, "a  b");
    std::array<std::string, 26> expected = d.Lines();
    d.Run("", "QQ");
    d.Check(expected);
}

TEST(Clear, EmptiesTheDesignAndTheMapButNotTheRecords)
{
    ShownDesign d;
    for (int t = 1; t <= 25; ++t)
        d.SetLine(t, Pattern(t));
    d.program.design.Map().At(5, 5) = 3;
    // Row 0 of the map is where fields without a place are kept; clearing has to leave it, or
    // those fields would be lost to the map.
    d.program.design.Map().At(0, 5) = 4;
    std::array<std::string, 26> expected;
    expected.fill(std::string(80, ' '));
    // Entry 0 is no row of the design and is compared as an empty string, so it must not get the
    // blanks filled in above.
    expected[0] = "";
    d.Run(kClear, 5, 5);
    d.Check(expected);
    EXPECT_EQ(d.program.design.FieldAt(5, 5), 0);
    EXPECT_EQ(d.program.design.FieldAt(0, 5), 4); // fields without a place stay there
}

// Two fields in the program database, AMOUNT on row 5 and NAME on row 7.
struct Fields : Editor {
    // The records are made first with their positions, 3 at (5, 20) and 4 at (7, 30). At the first
    // read the placeholders are drawn to match, 2 and 4 cells wide like the pictures, and only
    // then is the map loaded and the design shown.
    Fields()
    {
        test::OpenFieldFile(program, {{3, "AMOUNT", "99", 5, 20}, {4, "NAME", "XXXX", 7, 30}});
        commands[0] = [this] { // as loading the screen would leave it
            program.design.Write(5, 20, "\xDB\xDB");
            program.design.Write(7, 30, "\xDB\xDB\xDB\xDB");
            ReloadFieldTable(program);
            RedrawDesign(program);
        };
    }
    // Reads the record from the file, not from the field table, so a command that updates only
    // what is in memory is caught.
    std::pair<int, int> Position(int n)
    {
        const FieldRecord record = ReadFieldRecord(program.files.database, n);
        return {record.RowPos(), record.ColPos()};
    }
};

TEST(MovingCommands, PlaceholdersTakeTheirMapCellsAndRecordsAlong)
{
    struct Case {
        const char* name;
        EditCommandId command;
        int row, col;
        int amount_row, amount_col, name_row, name_col;
    };
    // The last four numbers are where AMOUNT and NAME should end up. A line inserted at 3 pushes
    // rows 5 and 7 to 6 and 8. A column inserted at 25 lies right of AMOUNT in columns 20 and 21,
    // so only NAME moves, from 30 to 31.
    const Case cases[] = {
        {"insert blank line", kInsertLine, 3, 40, 6, 20, 8, 30},
        {"delete line", kDeleteLine, 2, 40, 4, 20, 6, 30},
        {"insert column", kInsertColumn, 12, 10, 5, 21, 7, 31},
        {"delete column", kDeleteColumn, 12, 10, 5, 19, 7, 29},
        {"insert column between the fields", kInsertColumn, 1, 25, 5, 20, 7, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fields ed;
        std::vector<Key> keys = Moves(1, 1, c.row, c.col);
        ed.commands[static_cast<int>(keys.size())] = [&] { c.command(ed.program); };
        // The path starts from the command's own position, as these commands leave the cursor
        // where it was. Ending on AMOUNT makes the status line name the field, which it can do
        // only if the map moved along.
        for (Key k : Moves(c.row, c.col, c.amount_row, c.amount_col + 1))
            keys.push_back(k); // onto the second cell of AMOUNT where it is now
        ed.Run(keys);

        EXPECT_EQ(Text(ed.screen, 25, 1, 53),
                  " ESC = cmds Ins=Off  F3 = Disp Info :AMOUNT          ");
        // The offset is column amount_col - 1 counted from 0: the blank before the placeholder,
        // its two cells and the blank after, so a stray or missing block is seen on either side.
        EXPECT_EQ(ed.Line(c.amount_row).substr(static_cast<size_t>(c.amount_col - 2), 4),
                  " \xDB\xDB ");
        // The cells next to the placeholder must be 0, so no old map entry stays behind where the
        // field was.
        EXPECT_EQ(ed.program.design.FieldAt(c.amount_row, c.amount_col - 1), 0);
        EXPECT_EQ(ed.program.design.FieldAt(c.amount_row, c.amount_col), 3);
        EXPECT_EQ(ed.program.design.FieldAt(c.amount_row, c.amount_col + 1), 3);
        EXPECT_EQ(ed.program.design.FieldAt(c.amount_row, c.amount_col + 2), 0);
        EXPECT_EQ(ed.program.design.FieldAt(c.name_row, c.name_col), 4);
        EXPECT_EQ(ed.program.design.FieldAt(c.name_row, c.name_col + 3), 4);
        EXPECT_EQ(ed.Position(3), std::make_pair(c.amount_row, c.amount_col));
        EXPECT_EQ(ed.Position(4), std::make_pair(c.name_row, c.name_col));
    }
}

// Deleting a column through a placeholder takes its field off whole, as F4 would.
TEST(MovingCommands, DeleteColumnThroughAPlaceholderTakesItsFieldOff)
{
    Fields ed;
    std::vector<Key> keys = Moves(1, 1, 7, 30);
    ed.commands[static_cast<int>(keys.size())] = [&] { kDeleteColumn(ed.program); };
    keys.push_back(kF5);
    ed.Run(keys);
    EXPECT_EQ(ed.Line(7).substr(28, 5), "     ");
    EXPECT_EQ(ed.Position(4), std::make_pair(0, 0));
    EXPECT_EQ(ed.program.design.FieldAt(7, 30), 0);
    EXPECT_EQ(ed.program.design.FieldAt(7, 80), 0);
    EXPECT_EQ(ed.Position(3), std::make_pair(5, 20));
}

// A block that Delete Column would pull against a placeholder's end would read as part of it
// in the screen file: the column stays, and a notice names the field.
TEST(MovingCommands, DeleteColumnThatWouldJoinABlockToAPlaceholderIsRefused)
{
    Fields ed; // NAME at 7,30-33
    ed.commands[0] = [&] {
        ed.program.design.Write(5, 20, "\xDB\xDB");
        ed.program.design.Write(7, 30, "\xDB\xDB\xDB\xDB \xDB"); // a plain block at 35
        ReloadFieldTable(ed.program);
        RedrawDesign(ed.program);
    };
    std::vector<Key> keys = Moves(1, 1, 3, 34);
    ed.commands[static_cast<int>(keys.size())] = [&] { kDeleteColumn(ed.program); };
    keys.push_back(Char(' ')); // closes the notice
    keys.push_back(kF5);
    ed.Run(keys);
    const Screen& notice = ed.shown.at(ed.shown.size() - 2);
    EXPECT_NE(test::RowOf(notice, "Nothing was changed: a block would join the"), 0)
        << test::ScreenDump(notice);
    EXPECT_NE(test::RowOf(notice, "NAME"), 0) << test::ScreenDump(notice);
    EXPECT_EQ(ed.Line(7).substr(29, 6), "\xDB\xDB\xDB\xDB \xDB");
    EXPECT_EQ(ed.Position(4), std::make_pair(7, 30));
    EXPECT_EQ(Text(ed.screen, 7, 30, 6), "\xDB\xDB\xDB\xDB \xDB");
}

// Every line and column command over placeholders at their first, middle, last and cut
// cells: a placeholder it moves stays whole with its record; one it cuts, pushes off the
// design or overwrites comes off as F4 takes it off. The design, the map and the records
// then agree, and the screen shows the design.
TEST(MovingCommands, PlaceholdersStayWholeOrComeOff)
{
    // NAME 24 at 5,20; ADDRESS 24 at 8,70, cut at 80; STATE 1 at 1,80; CITY 20 at 25,1;
    // ZIP 5 at 6,20.
    const std::vector<test::PlacedField> placed = {{1, "NAME", std::string(24, 'X'), 5, 20},
                                                   {2, "ADDRESS", std::string(24, 'X'), 8, 70},
                                                   {3, "STATE", "X", 1, 80},
                                                   {4, "CITY", std::string(20, 'X'), 25, 1},
                                                   {5, "ZIP", "99999", 6, 20}};
    using Places = std::array<std::pair<int, int>, 5>;
    struct Case {
        const char* what;
        EditCommandId command;
        int row, col;
        Places places;
    };
    const Case cases[] = {
        {"insert column inside NAME",
         kInsertColumn,
         5,
         30,
         {{{5, 21}, {8, 71}, {0, 0}, {25, 1}, {6, 20}}}},
        {"insert column inside ADDRESS, cut at 80",
         kInsertColumn,
         8,
         75,
         {{{5, 20}, {8, 71}, {0, 0}, {25, 1}, {6, 20}}}},
        {"insert column at 1,1",
         kInsertColumn,
         1,
         1,
         {{{5, 21}, {8, 71}, {0, 0}, {25, 2}, {6, 21}}}},
        {"insert column on NAME's first cell, CITY's last",
         kInsertColumn,
         5,
         20,
         {{{5, 21}, {8, 71}, {0, 0}, {25, 2}, {6, 21}}}},
        {"delete column inside NAME",
         kDeleteColumn,
         5,
         30,
         {{{0, 0}, {8, 69}, {1, 79}, {25, 1}, {6, 20}}}},
        {"delete column on NAME's last cell",
         kDeleteColumn,
         5,
         43,
         {{{0, 0}, {8, 69}, {1, 79}, {25, 1}, {6, 20}}}},
        {"delete column at 80, ADDRESS's cut cell",
         kDeleteColumn,
         8,
         80,
         {{{5, 20}, {0, 0}, {0, 0}, {25, 1}, {6, 20}}}},
        {"insert line at 1", kInsertLine, 1, 1, {{{6, 20}, {9, 70}, {2, 80}, {0, 0}, {7, 20}}}},
        {"delete line 5", kDeleteLine, 5, 1, {{{0, 0}, {7, 70}, {1, 80}, {24, 1}, {5, 20}}}},
        {"center line 5", kCenter, 5, 1, {{{5, 29}, {8, 70}, {1, 80}, {25, 1}, {6, 20}}}},
        {"center line 8: ADDRESS moved off column 80 is short",
         kCenter,
         8,
         1,
         {{{5, 20}, {0, 0}, {1, 80}, {25, 1}, {6, 20}}}},
        {"copy of above line over ZIP",
         kCopyAbove,
         6,
         1,
         {{{5, 20}, {8, 70}, {1, 80}, {25, 1}, {0, 0}}}},
        {"typing in insert mode pushes STATE off row 1",
         kTypeInserting,
         1,
         1,
         {{{5, 20}, {8, 70}, {0, 0}, {25, 1}, {6, 20}}}},
        {"Del pulls ADDRESS, cut at 80, left: it grows back there",
         kPull,
         8,
         1,
         {{{5, 20}, {8, 69}, {1, 80}, {25, 1}, {6, 20}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownDesign d;
        test::OpenFieldFile(d.program, placed);
        for (const test::PlacedField& f : placed) {
            std::string line(d.program.design.Line(f.row));
            line.replace(
                static_cast<size_t>(f.col - 1),
                std::min<size_t>(f.format.size(), static_cast<size_t>(81 - f.col)),
                test::Blocks(std::min(24, 81 - f.col))
                    .substr(0, std::min<size_t>(f.format.size(), static_cast<size_t>(81 - f.col))));
            d.SetLine(f.row, line);
        }
        ReloadFieldTable(d.program);
        const std::string above(d.program.design.Line(c.row - (c.row > 1 ? 1 : 0)));
        d.Run(c.command, c.row, c.col);
        for (size_t i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE(placed[i].name);
            const FieldRecord r =
                ReadFieldRecord(d.program.files.database, placed[i].record_number);
            EXPECT_EQ(std::make_pair(r.RowPos(), r.ColPos()), c.places[i]);
        }
        for (const Finding& f : PlacementProblems(d.program.design, d.program.files.database))
            ADD_FAILURE() << f.row << ":" << f.col << ": " << f.text;
        if (c.command == kCopyAbove) { // the copied blocks are plain text
            EXPECT_EQ(d.program.design.Line(c.row), above);
            for (int col = 1; col <= 80; ++col)
                EXPECT_EQ(d.program.design.FieldAt(c.row, col), 0);
        }
        d.Check(d.Lines()); // the screen shows the design, in its colours
    }
}

// The row taken away held AMOUNT: its field leaves the design with it, and its record says
// so, instead of keeping row 5, which NAME's placeholder then takes from row 6.
TEST(MovingCommands, DeleteLineTakesTheFieldsOfItsRowOffTheDesign)
{
    Fields ed;
    // Takes the place of the hook set by Fields, so NAME is drawn on row 6 and not on row 7. Its
    // record is moved there before the reload, because the map is made from the records.
    ed.commands[0] = [&] {
        ed.program.design.Write(5, 20, "\xDB\xDB");
        ed.program.design.Write(6, 30, "\xDB\xDB\xDB\xDB");
        WriteFieldPositions(ed.program, {{4, 6, 30}});
        ReloadFieldTable(ed.program);
    };
    std::vector<Key> keys = Moves(1, 1, 5, 21);
    ed.commands[static_cast<int>(keys.size())] = [&] { kDeleteLine(ed.program); };
    keys.push_back(kF5);
    ed.Run(keys);
    // Both ways of reading are checked: the numbers are 0, and the stored text is a zero and a
    // blank for each, the form of an unplaced field.
    EXPECT_EQ(ed.Position(3), std::make_pair(0, 0));
    const FieldRecord amount = ReadFieldRecord(ed.program.files.database, 3);
    EXPECT_EQ(amount.Get(kRowPos) + amount.Get(kColPos), "0 0 ");
    EXPECT_EQ(ed.Position(4), std::make_pair(5, 30));
    // Columns 20 to 34: ten blanks where AMOUNT was and NAME has nothing, then NAME's four cells
    // from column 30 and a blank.
    EXPECT_EQ(ed.Line(5).substr(19, 15), "          \xDB\xDB\xDB\xDB ");
    EXPECT_EQ(Text(ed.screen, 5, 20, 15), "          \xDB\xDB\xDB\xDB ");
    // Goes over the whole map, as an entry of AMOUNT left on any row would still tie those cells
    // to a field that is off the design.
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            EXPECT_EQ(ed.program.design.FieldAt(row, col),
                      row == 5 && col >= 30 && col <= 33 ? 4 : 0)
                << row << "," << col;
}

TEST(Clear, KeepsTheRecordsPositions)
{
    Fields ed;
    ed.commands[1] = [&] { kClear(ed.program); };
    // Read before the keys run, when the records already hold their positions. Comparing the whole
    // file catches a write to any record, not just to the two positions.
    const std::string fld = test::ReadFile("T.FLD");
    ed.Run({kRight, kF5});
    EXPECT_EQ(test::ReadFile("T.FLD"), fld);
    EXPECT_EQ(ed.Position(3), std::make_pair(5, 20));
    EXPECT_EQ(ed.program.design.FieldAt(5, 20), 0);
}

// Backspace and Ctrl-Backspace never change a placeholder cell behind its field's back;
// Ctrl-Backspace before a placeholder on the row pulls it left as Del does, record and all.
TEST(PlaceholderKeys, BackspaceAndCtrlBackspaceKeepMapAndRecordsInStep)
{
    struct Case {
        const char* name;
        int col;
        Key key;
        int amount_col; // where AMOUNT is afterwards
        int cursor_col;
    };
    // AMOUNT covers columns 20 and 21. On it both keys do nothing and the cursor stays. From
    // column 10, Ctrl-Backspace closes up the row, so AMOUNT goes to 19 and the cursor stays;
    // plain Backspace only steps back to 9 and leaves the rest of the row in place.
    const Case cases[] = {
        {"Backspace on the placeholder", 21, kBackspace, 20, 21},
        {"Ctrl-Backspace on the placeholder", 20, kCtrlBackspace, 20, 20},
        {"Ctrl-Backspace before it", 10, kCtrlBackspace, 19, 10},
        {"Backspace before it", 10, kBackspace, 20, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fields ed;
        std::vector<Key> keys = Moves(1, 1, 5, c.col);
        keys.push_back(c.key);
        ed.Run(keys);
        // AMOUNT's first cell counted from 0; one less takes in the blank before it. `amount_col`
        // must therefore be at least 2.
        const size_t at = static_cast<size_t>(c.amount_col - 1);
        EXPECT_EQ(ed.Line(5).substr(at - 1, 4), " \xDB\xDB ");
        EXPECT_EQ(Text(ed.screen, 5, c.amount_col - 1, 4), " \xDB\xDB ");
        EXPECT_EQ(ed.program.design.FieldAt(5, c.amount_col - 1), 0);
        EXPECT_EQ(ed.program.design.FieldAt(5, c.amount_col), 3);
        EXPECT_EQ(ed.program.design.FieldAt(5, c.amount_col + 1), 3);
        EXPECT_EQ(ed.program.design.FieldAt(5, c.amount_col + 2), 0);
        EXPECT_EQ(ed.Position(3), std::make_pair(5, c.amount_col));
        EXPECT_EQ(ed.program.editor.col, c.cursor_col);
    }
}

} // namespace
} // namespace zorbix
