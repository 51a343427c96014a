#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "editor/edit_screen.h"
#include "editor/field_keys.h"
#include "editor/field_placement.h"
#include "editor/history.h"
#include "editor/program_database.h"
#include "editor/undo_redo.h"
#include "formats/fatal.h"
#include "platform/files.h"
#include "recfield/recfield_lib.h"
#include "support/field_definition.h"
#include "support/harness.h"
#include "support/scripted_keyboard.h"

namespace zorbix {
namespace {

using test::Field;
using test::ReadFile;
using test::RowOf;
using test::RowText;
using test::SameCells;
using test::Text;

// Fills a placeholder, one per cell of the field's width. Design lines hold it as a char, while
// screen cells are compared with the number 0xDB.
constexpr char kBlock = '\xDB';

// Records 1 PRICE "9999.99", 2 NAME (width 10), 3 CODE (width 5); the field list shows them
// as CODE, NAME, PRICE.
const std::vector<FieldDefinition> kThreeFields = {Field("PRICE", "9999.99", "PRICE note"),
                                                   Field("NAME", "##########", "NAME note"),
                                                   Field("CODE", "#####", "CODE note")};

// The program database ABC open as the editor has it, a blank design on a blue screen with a
// little text, and every screen shown at a key read kept.
struct FieldKeys : test::Harness {
    explicit FieldKeys(const std::vector<FieldDefinition>& fields = kThreeFields)
    {
        CreateDatabase("ABC", fields);
        OpenDatabase("ABC");
        ClearDesign(program);
        program.design.Write(2, 1, "Hello");
        program.design.Write(24, 71, "0123456789");
        for (int row = 1; row <= 25; ++row)
            RedrawLine(program, row);
        ReloadFieldTable(program);
        RecordScreens();
    }
    void At(int row, int col)
    {
        program.editor.row = row;
        program.editor.col = col;
    }
    void Run(void (*command)(Program&), std::initializer_list<Key> script)
    {
        keys.Script(script);
        before = screen;
        command(program);
        EXPECT_EQ(keys.Left(), 0u);
    }
    FieldRecord Stored(int n) const { return FieldRecord(program.files.database.Read(n)); }
    int16_t Map(int row, int col) const { return program.design.FieldAt(row, col); }

    Screen before;
};

TEST(InsertField, NineDigitFormatGivesSevenBlocksAndThePosition)
{
    FieldKeys f;
    const FieldRecord old = f.Stored(1);
    f.At(5, 20);
    // The list: CODE, NAME, PRICE; the bar starts on Insert.
    f.Run(InsertField, {kDown, kDown, kEnter, kEnter});
    // The list takes three keys, screens 0 to 2, so screen 3 is the form at the Enter that picks
    // Insert.
    const Screen& form = f.shown.at(3);
    EXPECT_EQ(Text(form, 9, 8, 29), "Field Name  :PRICE           ");
    EXPECT_EQ(Text(form, 11, 21, 7), "9999.99");
    EXPECT_EQ(Text(form, 25, 3, 46), "    Next    Prev    Search    Insert   Formats");

    // Offset 19 is column 20. The format "9999.99" is seven characters long, point included, so
    // the blocks fill columns 20-26 and column 27 stays blank.
    EXPECT_EQ(f.program.design.Line(5).substr(19, 8), std::string(7, kBlock) + " ");
    EXPECT_EQ(f.program.design.Line(5).size(), 80u);
    for (int col = 18; col <= 28; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(f.Map(5, col), col >= 20 && col <= 26 ? 1 : 0);
    }
    const FieldRecord stored = f.Stored(1);
    // Positions are stored as two characters, left-aligned and padded with a blank.
    EXPECT_EQ(stored.Get(kRowPos), "5 ");
    EXPECT_EQ(stored.Get(kColPos), "20");
    FieldRecord expected = old;
    expected.SetPosition(5, 20);
    EXPECT_EQ(stored.Bytes(), expected.Bytes()); // nothing else of the record changes
    // The screen: the design as before with line 5 redrawn.
    Screen expected_screen = f.before;
    for (int col = 20; col <= 26; ++col)
        expected_screen.At(5, col) = Cell{0xDB, 0x17};
    // Row 25 is left out because the bar was drawn there. ASSERT stops at the first wrong cell
    // instead of reporting up to 1920 of them.
    for (int row = 1; row <= 24; ++row)
        for (int col = 1; col <= 80; ++col)
            ASSERT_EQ(f.screen.At(row, col), expected_screen.At(row, col)) << row << "," << col;
}

// Ten cells from column 75 would reach column 84; six of them, 75-80, fit on the line.
TEST(InsertField, AtColumn75AWidthOfTenIsCutAtColumn80)
{
    FieldKeys f;
    f.At(9, 75);
    f.Run(InsertField, {kDown, kEnter, Char('i')}); // NAME
    // The line must stay 80 long: a longer one would shift every later row in a screen file that
    // is just the lines joined together.
    EXPECT_EQ(f.program.design.Line(9).size(), 80u);
    EXPECT_EQ(f.program.design.Line(9).substr(73), " " + std::string(6, kBlock));
    EXPECT_EQ(f.Map(9, 74), 0);
    for (int col = 75; col <= 80; ++col)
        EXPECT_EQ(f.Map(9, col), 2) << col;
    // Column 81 is past the edge and must read as no field, not as a cell of the next row.
    EXPECT_EQ(f.Map(9, 81), 0);
    EXPECT_EQ(f.Stored(2).Get(kColPos), "75");
    EXPECT_EQ(Text(f.screen, 9, 75, 6), std::string(6, kBlock));
}

// CODE is five wide and covers columns 3-7, so "He" survives, "llo" is replaced and columns 8-9
// stay blank.
TEST(InsertField, OverwritesWhatThePlaceholderCovers)
{
    FieldKeys f;
    f.At(2, 3);                           // over "Hello"
    f.Run(InsertField, {kEnter, kEnter}); // CODE
    EXPECT_EQ(f.program.design.Line(2).substr(0, 9), "He" + std::string(5, kBlock) + "  ");
}

// A field has one place: F2 over other fields' placeholders takes them off whole, as F4
// does, and a notice names them; placing a field again moves it.
TEST(InsertField, OverOtherPlaceholdersTakesThemOffAndSaysSo)
{
    FieldKeys f;
    f.At(6, 10);
    f.Run(InsertField, {kEnter, kEnter}); // CODE 6,10-14
    f.At(6, 16);
    f.Run(InsertField, {kDown, kDown, kEnter, kEnter}); // PRICE 6,16-22
    f.At(6, 12);
    f.Run(InsertField, {kDown, kEnter, kEnter, Char(' ')}); // NAME 6,12-21, the notice
    const Screen& notice = f.shown.back();
    EXPECT_NE(RowOf(notice, "CODE and PRICE are off"), 0) << test::ScreenDump(notice);
    EXPECT_NE(RowOf(notice, "their place"), 0) << test::ScreenDump(notice);
    EXPECT_EQ(f.program.design.Line(6).substr(8, 16), "   " + std::string(10, kBlock) + "   ");
    EXPECT_EQ(f.Stored(3).Get(kRowPos) + f.Stored(3).Get(kColPos), "0 0 ");
    EXPECT_EQ(f.Stored(1).Get(kRowPos) + f.Stored(1).Get(kColPos), "0 0 ");
    EXPECT_EQ(f.Stored(2).Get(kRowPos) + f.Stored(2).Get(kColPos), "6 12");
    for (int col = 1; col <= 80; ++col)
        EXPECT_EQ(f.Map(6, col), col >= 12 && col <= 21 ? 2 : 0) << col;
    EXPECT_EQ(Text(f.screen, 6, 9, 16), "   " + std::string(10, kBlock) + "   ");

    f.At(9, 1);
    f.Run(InsertField, {kDown, kEnter, kEnter}); // NAME again: no notice, its old place goes
    EXPECT_EQ(f.program.design.Line(6), std::string(80, ' '));
    EXPECT_EQ(f.Stored(2).Get(kRowPos) + f.Stored(2).Get(kColPos), "9 1 ");
    EXPECT_TRUE(PlacementProblems(f.program.design, f.program.files.database).empty());
}

// A placeholder whose last cell would stand against a plain block is not placed: in the
// screen file the block would read as part of it.
TEST(InsertField, AgainstABlockOfPlainTextChangesNothing)
{
    FieldKeys f;
    f.program.design.Write(6, 15, "\xDB");
    RedrawLine(f.program, 6);
    const Design before = f.program.design;
    const std::string fld = ReadFile("ABC.FLD");
    f.At(6, 10);
    f.Run(InsertField, {kEnter, kEnter, Char(' ')}); // CODE, five wide: 10-14
    EXPECT_NE(RowOf(f.shown.back(), "Nothing was changed: a block would join the"), 0)
        << test::ScreenDump(f.shown.back());
    EXPECT_NE(RowOf(f.shown.back(), "CODE"), 0) << test::ScreenDump(f.shown.back());
    EXPECT_TRUE(f.program.design == before);
    EXPECT_EQ(ReadFile("ABC.FLD"), fld);
    EXPECT_EQ(Text(f.screen, 6, 10, 6), "     \xDB");
}

// Leaving the bar without inserting gives back the design as it was before F2, status line
// included: run in the editor, the screen at the key after equals the one at F2.
TEST(InsertField, QuitAndSearchEscLeaveTheDesignAsItWas)
{
    struct Case {
        const char* what;
        std::vector<Key> keys; // after F2
        // The field names the form should show, in order, one for each key read while the form is
        // up.
        std::vector<std::string> forms;
    };
    // The second case starts on PRICE, the last in the list: Next stays there, so PRICE is
    // expected twice, and Prev then goes to NAME.
    const Case cases[] = {
        {"Next Next Quit", {kEnter, Char('N'), Char('N'), Char('Q')}, {"CODE", "NAME", "PRICE"}},
        {"Next past the end",
         {kDown, kDown, kEnter, Char('n'), Char('p'), Char('q')},
         {"PRICE", "PRICE", "NAME"}},
        {"Search Esc", {kEnter, Char('S'), kEsc}, {"CODE"}},
        {"Esc in the list", {kEsc}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldKeys f;
        f.keys.Type("Hi");
        f.keys.Script({kDown, kRight, kF2});
        for (Key k : c.keys)
            f.keys.Push(k);
        // The editor keeps asking for keys, so the test ends it by letting the script run out.
        // That last read still records its screen.
        EXPECT_THROW(EditScreen(f.program), ScriptEnd);
        // H, i, Down and Right are reads 0-3, which puts F2 at 4. With four keys after it, as in
        // the first case, reads 5-8 belong to the command and read 9 is the editor's again, making
        // ten screens.
        const size_t at_f2 = 4, after = at_f2 + 1 + c.keys.size();
        ASSERT_EQ(f.shown.size(), after + 1);
        EXPECT_TRUE(SameCells(f.shown[at_f2], f.shown[after]));
        EXPECT_EQ(f.shown[at_f2].cursor, f.shown[after].cursor);
        std::vector<std::string> forms;
        // The list and the search prompt are recorded too; the bar's first word on row 25 tells
        // the form from them.
        for (size_t i = at_f2 + 1; i < after; ++i)
            if (Text(f.shown[i], 25, 3, 8) == "    Next")
                forms.push_back(Stripped(Text(f.shown[i], 9, 21, 16)));
        EXPECT_EQ(forms, c.forms);
        EXPECT_EQ(f.program.design.Line(1).substr(0, 3), "Hi ");
        // "0 " is the stored position of a field that has no place on the design.
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(f.Stored(n).Get(kRowPos), "0 ");
    }
}

TEST(InsertField, FormatsInformationThenTheFormAgain)
{
    FieldKeys f;
    f.At(4, 4);
    // Three information pages, each until a key, then the form over the title screen.
    f.Run(InsertField, {kEnter, Char('F'), kEnter, kEnter, kEnter, Char('I')});
    // The screen at the final key, when the form must be back with the same field after the three
    // pages.
    const Screen& last = f.shown.back();
    EXPECT_EQ(Text(last, 9, 21, 4), "CODE");
    EXPECT_EQ(Text(last, 25, 3, 8), "    Next");
    EXPECT_EQ(f.program.design.Line(4).substr(3, 5), std::string(5, kBlock));
    EXPECT_EQ(Text(f.screen, 2, 1, 5), "Hello"); // Insert gave the design back first
}

// The title screen's frame reaches column 80; the design there must come back with the rest.
TEST(InsertField, AfterTheInformationPagesColumn80IsTheDesignAgain)
{
    const struct {
        const char* what;
        Key last;
    } cases[] = {{"Quit", Char('Q')}, {"Insert", Char('I')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FieldKeys f;
        f.At(4, 4);
        f.Run(InsertField, {kEnter, Char('F'), kEnter, kEnter, kEnter, c.last});
        ASSERT_NE(f.shown.back().At(1, 80), f.before.At(1, 80)); // the title screen was there
        for (int row = 1; row <= 24; ++row) {                    // row 25 is the editor's to redraw
            if (row == 4)
                continue; // Insert put the placeholder here
            EXPECT_EQ(RowText(f.screen, row), RowText(f.before, row)) << row;
            for (int col = 1; col <= 80; ++col)
                EXPECT_EQ(f.screen.At(row, col).attr, f.before.At(row, col).attr)
                    << row << "," << col;
        }
        EXPECT_EQ(f.screen.At(4, 80), f.before.At(4, 80));
    }
}

TEST(InsertField, EmptyDatabaseShowsTheNotice)
{
    FieldKeys f(std::vector<FieldDefinition>{});
    // A copy, so that the notice can be shown to leave both the text and the field map alone.
    const auto design = f.program.design;
    f.At(5, 5);
    // The one key closes the notice; no list or form may ask for another.
    f.Run(InsertField, {Char('x')});
    ASSERT_EQ(f.shown.size(), 1u);
    EXPECT_NE(RowOf(f.shown[0], "There are no Records"), 0);
    EXPECT_NE(RowOf(f.shown[0], "in the database !"), 0);
    EXPECT_EQ(f.program.design, design);
    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(RowText(f.screen, row), RowText(f.before, row)) << row;
}

TEST(InsertField, CorruptIndexEndsTheProgram)
{
    FieldKeys f;
    std::string nodes = ReadFile("ABC.F2");
    nodes[16] = 1; // the root's left link back to the root
    nodes[17] = 0;
    test::WriteFile("ABC.F2", nodes);
    f.program.files.indexes.IndexOpen(2, "ABC.FLD");
    try {
        f.Run(InsertField, {});
        ADD_FAILURE() << "no Fatal";
    } catch (const Fatal& e) {
        // The message, and on the next line the command that rebuilds the index.
        EXPECT_EQ(std::string(e.what()).substr(0, std::string(e.what()).find('\n')),
                  "Error: KUL Index Corrupt");
        EXPECT_NE(std::string(e.what()).find("\nTo rebuild the key index from the field "
                                             "records: recfield repair "),
                  std::string::npos)
            << e.what();
    }
}

TEST(DisplayField, ShowsTheFormUntilAKeyAndLeavesTheScreenAsItWas)
{
    FieldKeys f;
    f.At(6, 30);
    f.Run(InsertField, {kDown, kEnter, kEnter}); // NAME at 6, 30
    // NAME covers columns 30-39; column 33 checks that the field is found from inside its
    // placeholder, not just from its first cell.
    f.At(6, 33);
    f.Run(DisplayField, {Char('x')});
    ASSERT_EQ(f.shown.size(), 4u);
    // Inserting took three keys, screens 0-2, so the form of this command is screen 3.
    const Screen& s = f.shown[3];
    EXPECT_EQ(Text(s, 9, 21, 4), "NAME");
    EXPECT_EQ(Text(s, 16, 21, 2), "6 ");
    EXPECT_EQ(Text(s, 17, 21, 2), "30");
    EXPECT_EQ(Text(s, 24, 28, 25), "Press any key to continue");
    EXPECT_EQ(s.At(24, 28).attr, 0x17);
    EXPECT_EQ(Text(s, 24, 71, 10), "0123456789"); // the rest of row 24 stays
    EXPECT_FALSE(s.cursor.visible);
    EXPECT_TRUE(SameCells(f.before, f.screen));
    EXPECT_EQ(f.Stored(2).Get(kRowPos), "6 ");
}

// F3 reads the same rule as check and try mode: below the form it says what check would
// report of the placeholder under the cursor, and nothing when it is sound.
TEST(DisplayField, SaysWhatCheckWouldReportOfThePlaceholder)
{
    FieldKeys f;
    f.At(6, 30);
    f.Run(InsertField, {kDown, kEnter, kEnter}); // NAME at 6, 30, ten blocks
    f.At(6, 31);
    f.Run(DisplayField, {Char('x')});
    EXPECT_EQ(Text(f.shown.back(), 21, 1, 80), Text(f.before, 21, 1, 80)); // sound: nothing
    FieldRecord name = f.Stored(2);
    name.Set(kFieldFormat, "########"); // narrowed by another program
    f.program.files.database.Write(2, name.Bytes());
    f.Run(DisplayField, {Char('x')});
    const Screen& s = f.shown.back();
    const std::string told = "Try mode skips this placeholder: the placeholder of field NAME "
                             "(record 2) is 10 blocks long, its format 8 characters";
    EXPECT_EQ(TrimEnd(Text(s, 21, 1, 80)) + " " + Stripped(Text(s, 22, 1, 80)), " " + told);
    EXPECT_EQ(s.At(21, 2).attr, 0x1E); // yellow on blue
    EXPECT_EQ(Text(s, 24, 28, 25), "Press any key to continue");
    EXPECT_TRUE(SameCells(f.before, f.screen));
}

TEST(DeleteField, FromTheCursorColumn)
{
    struct Case {
        const char* what;
        int col;
        std::string line; // columns 10-19 afterwards
        std::vector<int16_t> map;
    };
    const std::string b(1, kBlock);
    // Wherever the cursor stands in the placeholder, all five cells become blanks and the text
    // from column 15 stays put instead of closing up to the left.
    const Case cases[] = {
        {"first cell", 10, "     ABCDE", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"third cell", 12, "     ABCDE", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"last cell", 14, "     ABCDE", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldKeys f;
        f.At(7, 10);
        f.Run(InsertField, {kEnter, kEnter}); // CODE, five cells at 7, 10-14
        f.program.design.Write(7, 15, "ABCDEFGH");
        RedrawLine(f.program, 7);
        f.At(7, c.col);
        f.Run(DeleteField, {});
        EXPECT_EQ(f.program.design.Line(7).substr(9, 10), c.line);
        std::vector<int16_t> map;
        for (int col = 10; col <= 19; ++col)
            map.push_back(f.Map(7, col));
        EXPECT_EQ(map, c.map);
        EXPECT_EQ(Text(f.screen, 7, 10, 10), c.line);
        EXPECT_EQ(f.Stored(3).Get(kRowPos), "0 ");
        EXPECT_EQ(f.Stored(3).Get(kColPos), "0 ");
        // Reading the table again from the records must not bring CODE, record 3, back onto the
        // map.
        ReloadFieldTable(f.program);
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col)
                ASSERT_NE(f.Map(row, col), 3) << row << "," << col;
    }
}

TEST(DefaultScreen, ThreeFieldsOnRows12To14AndTheScreenFile)
{
    FieldKeys f;
    f.At(3, 5);
    f.Run(InsertField, {kEnter, kEnter}); // CODE at 3, 5: its old place must not linger
    f.Run(DefaultScreen, {});
    // Record order, not the alphabetical order of the list. The widths below are the lengths of
    // the formats.
    const char* names[] = {"PRICE", "NAME", "CODE"};
    const int widths[] = {7, 10, 5};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        // With three fields, 12 - 3 / 2 is 11, and adding the record number gives rows 12, 13 and
        // 14.
        const int row = 12 + i, n = i + 1;
        std::string label = names[i];
        // Three blanks, a label of 16 and ": " take up 21 columns, so every placeholder starts at
        // column 22.
        label.resize(16, ' ');
        std::string line =
            "   " + label + ": " + std::string(static_cast<size_t>(widths[i]), kBlock);
        line.resize(80, ' ');
        EXPECT_EQ(f.program.design.Line(row), line);
        EXPECT_EQ(RowText(f.screen, row), line);
        // Checks both edges of the placeholder: for PRICE, columns 22-28 belong to the field and
        // columns 21 and 29 do not.
        EXPECT_EQ(f.Map(row, 21), 0);
        EXPECT_EQ(f.Map(row, 22), n);
        EXPECT_EQ(f.Map(row, 21 + widths[i]), n);
        EXPECT_EQ(f.Map(row, 22 + widths[i]), 0);
        EXPECT_EQ(f.Stored(n).Get(kRowPos), std::to_string(row));
        EXPECT_EQ(f.Stored(n).Get(kColPos), "22");
        EXPECT_EQ(f.Stored(n).RecordNumber(), n);
    }
    // The command replaces the whole design, so "Hello" and the digits on row 24 are gone as well.
    for (int row = 1; row <= 25; ++row)
        if (row < 12 || row > 14) {
            EXPECT_EQ(f.program.design.Line(row), std::string(80, ' ')) << row;
        }
    EXPECT_EQ(f.Map(3, 5), 0);
    std::string lines;
    for (int row = 1; row <= 25; ++row)
        lines += f.program.design.Line(row);
    EXPECT_EQ(ReadFile("ABC.SCR"), lines); // the lines only, no database record
}

TEST(DefaultScreen, ARecordDeletedSinceTheLastLoadStaysDeleted)
{
    FieldKeys f;
    // This is recfield's function, which changes the files without telling the editor.
    DeleteField("ABC.FLD", "NAME"); // the field table still holds its copy
    f.Run(DefaultScreen, {});
    EXPECT_FALSE(f.Stored(2).InUse());
    EXPECT_EQ(f.program.design.Line(12).substr(3, 5), "PRICE");
    EXPECT_EQ(f.program.design.Line(13).substr(3, 4), "CODE");
    // The map holds record numbers, not positions in the list: CODE is the second field left but
    // is still 3.
    EXPECT_EQ(f.Map(13, 22), 3);
    EXPECT_EQ(f.program.fields.field_count, 2);
}

TEST(DefaultScreen, FieldsBeyondRow25GetNoPlace)
{
    std::vector<FieldDefinition> fields;
    for (int i = 1; i <= 30; ++i) {
        const std::string name = (i < 10 ? "F0" : "F") + std::to_string(i);
        fields.push_back(Field(name, "###", name + " note"));
    }
    FieldKeys f(fields);
    f.Run(DefaultScreen, {});
    // 12 - 30 / 2 = -3: fields 4-28 fill rows 1-25; 1-3 and 29-30 are off the design.
    EXPECT_EQ(f.program.design.Line(1).substr(3, 3), "F04");
    EXPECT_EQ(f.program.design.Line(25).substr(3, 3), "F28");
    // Fields without a row must be stored as unplaced; a row outside 1-25 would point off the
    // design.
    for (int n : {1, 2, 3, 29, 30}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(f.Stored(n).Get(kRowPos), "0 ");
        EXPECT_EQ(f.Stored(n).Get(kColPos), "0 ");
    }
    EXPECT_EQ(f.Stored(28).Get(kRowPos), "25");
    // 25 lines of 80 characters, with no line ends.
    EXPECT_EQ(ReadFile("ABC.SCR").size(), 2000u);
}

TEST(DeleteField, TakesTheWholePlaceholderAndLeavesItsNeighbours)
{
    FieldKeys f;
    f.At(7, 10);
    f.Run(InsertField, {kEnter, kEnter}); // CODE, 7, 10-14
    f.At(7, 15);
    // The two placeholders touch and look like one run of 15 blocks; the field map is what tells
    // where CODE ends and NAME begins.
    f.Run(InsertField, {kDown, kEnter, kEnter}); // NAME right beside it, 7, 15-24
    f.program.design.Write(7, 25, "XY");
    RedrawLine(f.program, 7);
    f.At(7, 13);
    f.Run(DeleteField, {});
    const std::string blocks(10, kBlock);
    // Columns 10-26: five blanks where CODE was, then NAME's ten blocks and the text, none of them
    // moved.
    EXPECT_EQ(f.program.design.Line(7).substr(9, 17), "     " + blocks + "XY");
    EXPECT_EQ(Text(f.screen, 7, 10, 17), "     " + blocks + "XY");
    for (int col = 10; col <= 26; ++col)
        EXPECT_EQ(f.Map(7, col), col >= 15 && col <= 24 ? 2 : 0) << col;
    EXPECT_EQ(f.Stored(2).Get(kRowPos), "7 ");
    EXPECT_EQ(f.Stored(2).Get(kColPos), "15");
    EXPECT_EQ(f.Stored(3).Get(kRowPos), "0 ");
}

// recfield adds and deletes fields while the editor has the database open: the next F2
// reads the changed index again instead of ending the program with a corrupt index.
TEST(InsertField, AnIndexChangedByRecfieldMeanwhileIsReadAgain)
{
    FieldKeys f;
    // The result is the new field's record number; the three existing fields hold 1-3.
    ASSERT_EQ(AddField("ABC.FLD", Field("ZETA", "##", "added")), 4);
    ASSERT_EQ(AddField("ABC.FLD", Field("ALPHA", "###", "added")), 5);
    f.At(9, 1);
    // The list now: ALPHA, CODE, NAME, PRICE, ZETA.
    f.Run(InsertField, {kDown, kDown, kDown, kDown, kEnter, kEnter});
    // Four steps down from ALPHA reach ZETA, last in the list but record 4.
    EXPECT_EQ(f.Map(9, 1), 4);
    EXPECT_EQ(f.Stored(4).Get(kRowPos), "9 ");
    DeleteField("ABC.FLD", "ALPHA");
    f.At(10, 1);
    // With ALPHA gone, the unmoved bar stands on CODE, record 3; a stale index would still offer
    // ALPHA first.
    f.Run(InsertField, {kEnter, kEnter}); // CODE comes first again
    EXPECT_EQ(f.Map(10, 1), 3);
}

TEST(DefaultScreen, FailedScreenFileWriteMovesNoRecordAndKeepsTheDesign)
{
    FieldKeys f;
    ASSERT_EQ(mkdir("ABC.SCR", 0755), 0); // a directory cannot be replaced by a file
    // The bytes of the whole file, so that a change to any record is noticed.
    const std::string fld = ReadFile("ABC.FLD");
    const Design design = f.program.design;
    f.keys.Script({Char(' ')}); // closes the notice
    ShowingFileErrors(f.program,
                      [&] { TrackKey(f.program, kF1, [&] { DefaultScreen(f.program); }); });
    // The notice is the one screen at which a key was read, and it has to name the file that could
    // not be written.
    ASSERT_EQ(f.shown.size(), 1u);
    EXPECT_NE(RowOf(f.shown[0], "ABC.SCR"), 0);
    // If the records had moved while the old design was kept, the stored places would no longer
    // match the placeholders.
    EXPECT_EQ(ReadFile("ABC.FLD"), fld);
    EXPECT_FALSE(FileExists("ABC.jnl"));
    EXPECT_TRUE(f.program.design == design);
    EXPECT_EQ(Text(f.screen, 2, 1, 5), "Hello");
    // Columns 4-8 of row 12 are where the default screen would have put the label PRICE.
    EXPECT_EQ(Text(f.screen, 12, 4, 5), "     ");
}

} // namespace
} // namespace zorbix
