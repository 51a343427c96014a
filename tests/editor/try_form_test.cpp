// Try mode: every placeholder an edit field under its record's format, nothing kept.
#include "editor/try_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/edit_screen.h"
#include "editor/program_database.h"
#include "support/editor_harness.h"
#include "support/harness.h"
#include "video/cells.h"

namespace zorbix {
namespace {

using test::ReadFile;
using test::SameCells;
using test::Text;

struct TryFieldSpec {
    int record_number;
    std::string name, format, case_letter, comment;
    int row, col;
};

// The fields as in-use records of T.FLD, opened as the program database, and their
// placeholders on the design beside a label.
void PlaceTryFields(Program& program, const std::vector<TryFieldSpec>& fields)
{
    {
        RecordFile db = RecordFile::Open("T.FLD", kFieldRecordLength, RecordFile::Mode::Create);
        for (const TryFieldSpec& f : fields) {
            FieldRecord r;
            r.Set(kStatus, "U");
            r.Set(kFieldName, f.name);
            r.Set(kFieldCase, f.case_letter);
            r.Set(kFieldFormat, f.format);
            r.Set(kComment, f.comment);
            r.SetPosition(f.row, f.col);
            db.Write(f.record_number, r.Bytes());
        }
    }
    program.files.database =
        RecordFile::Open("T.FLD", kFieldRecordLength, RecordFile::Mode::ReadWrite);
    ReloadFieldTable(program);
    program.design.Write(2, 3, "Name:");
    for (const TryFieldSpec& f : fields)
        program.design.Fill(f.row, f.col, static_cast<int>(TrimEnd(f.format).size()), 219);
    RedrawDesign(program);
}

// A design shown as the editor shows it, with placed fields of a database on disk.
struct TryDesign : test::Harness {
    explicit TryDesign(const std::vector<TryFieldSpec>& fields)
    {
        FillRegion(screen, 1, 1, 25, 80, 32, 0, kDesignFg, kDesignBg);
        PlaceTryFields(program, fields);
        pnc(screen, " ESC = cmds Ins=Off ", 25, 1, 0, 7);
        program.editor.row = 3;
        program.editor.col = 7;
        console.Locate(3, 7);
        before = screen;
        design_before = program.design;
        RecordScreens();
    }

    void Try(const std::vector<Key>& script)
    {
        for (Key k : script)
            keys.Push(k);
        TryForm(program);
        EXPECT_EQ(keys.Left(), 0u);
    }

    Screen before;
    Design design_before;
};

std::vector<Key> Typed(const std::string& text)
{
    std::vector<Key> k;
    for (char ch : text)
        k.push_back(Char(static_cast<uint8_t>(ch)));
    return k;
}

// A message box drawn over `before`, its top left corner the first `corner` on the screen:
// its frame in `frame`, every cell inside it in `text` (blanks too), its shadow grey on black
// over the characters it covers, the rest as it was.
void ExpectBoxOver(const Screen& before, const Screen& s, uint8_t corner, uint8_t frame,
                   uint8_t text)
{
    const auto changed = [&](int row, int col) {
        return row <= 25 && col <= 80 && !(s.At(row, col) == before.At(row, col));
    };
    int top = 0, left = 0;
    for (int row = 1; row <= 25 && top == 0; ++row)
        for (int col = 1; col <= 80 && top == 0; ++col)
            if (s.At(row, col).ch == corner) {
                top = row;
                left = col;
            }
    ASSERT_NE(top, 0) << test::ScreenDump(s);
    int right = left, bottom = top;
    while (changed(top, right + 1))
        ++right;
    while (changed(bottom + 1, left))
        ++bottom;
    ASSERT_GT(right - left, 2) << test::ScreenDump(s);
    ASSERT_GT(bottom - top, 2) << test::ScreenDump(s);
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
            const bool inside = row >= top && row <= bottom && col >= left && col <= right;
            const bool shadow =
                !inside && ((row > top && row <= bottom + 1 && col > right && col <= right + 2) ||
                            (row == bottom + 1 && col > left && col <= right + 2));
            if (inside) {
                const bool edge = row == top || row == bottom || col == left || col == right;
                EXPECT_EQ(s.At(row, col).attr, edge ? frame : text);
            } else if (shadow) {
                EXPECT_EQ(s.At(row, col).ch, before.At(row, col).ch);
                EXPECT_EQ(s.At(row, col).attr, Attribute(7, 0));
            } else {
                EXPECT_EQ(s.At(row, col).ch, before.At(row, col).ch);
                EXPECT_EQ(s.At(row, col).attr, before.At(row, col).attr);
            }
        }
}

// One field typed into: the field's cells after each key, in the editors' black on white,
// the cursor on the place where the next key goes, and row 25 naming the field.
TEST(TryForm, EachFormatIsEditedAsItsEndUserWillTypeIt)
{
    struct Case {
        const char* what;
        TryFieldSpec field;
        std::string typed;
        std::vector<std::string> shown; // the field at each read: before each key, then after
        std::vector<int> cursor_cols;   // the cursor's column at each read
        bool block;                     // the cursor's shape: a block, or a thin line
    };
    const Case cases[] = {
        {"a format with a point: entered from the right",
         {1, "PRICE", "99.99", "U", "", 5, 10},
         "125",
         {"  .00", "  .01", "  .12", " 1.25"},
         {14, 14, 14, 14},
         false},
        {"upper case",
         {1, "CODE", "@@@@@", "U", "", 5, 10},
         "abc",
         {"     ", "A    ", "AB   ", "ABC  "},
         {10, 11, 12, 13},
         false},
        {"lower case",
         {1, "CODE", "####", "L", "", 5, 10},
         "AbC",
         {"    ", "a   ", "ab  ", "abc "},
         {10, 11, 12, 13},
         false},
        {"as typed",
         {1, "CODE", "####", "A", "", 5, 10},
         "AbC",
         {"    ", "A   ", "Ab  ", "AbC "},
         {10, 11, 12, 13},
         false},
        {"any other case letter: as typed",
         {1, "CODE", "####", "X", "", 5, 10},
         "aB",
         {"    ", "a   ", "aB  "},
         {10, 11, 12},
         false},
        {"literals stay and are stepped over",
         {1, "PHONE", "(999) 999-9999", "A", "", 5, 10},
         "5551234567",
         {"(   )    -    ", "(5  )    -    ", "(55 )    -    ", "(555)    -    ", "(555) 1  -    ",
          "(555) 12 -    ", "(555) 123-    ", "(555) 123-4   ", "(555) 123-45  ", "(555) 123-456 ",
          "(555) 123-4567"},
         {11, 12, 13, 16, 17, 18, 20, 21, 22, 23, 23},
         false},
        {"a prompt in the format and a forced yes or no",
         {1, "PAID", "Y/N:*", "U", "", 5, 10},
         "xy",
         {"Y/N: ", "Y/N: ", "Y/N:Y"},
         {14, 14, 14},
         false},
        {"one character", {1, "FLAG", "#", "A", "", 5, 10}, "Q", {" ", "Q"}, {10, 10}, false},
        {"at column 80", {1, "LAST", "9", "A", "", 7, 80}, "7", {" ", "7"}, {80, 80}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TryDesign d({c.field});
        std::vector<Key> script = Typed(c.typed);
        script.push_back(kEsc);
        d.Try(script);
        ASSERT_EQ(d.shown.size(), c.shown.size());
        const int width = static_cast<int>(c.shown[0].size());
        for (size_t i = 0; i < c.shown.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "read " << i);
            const Screen& s = d.shown[i];
            EXPECT_EQ(Text(s, c.field.row, c.field.col, width), c.shown[i]);
            for (int col = c.field.col; col < c.field.col + width; ++col)
                EXPECT_EQ(s.At(c.field.row, col).attr, Attribute(0, 7)) << col;
            EXPECT_TRUE(s.cursor.visible);
            EXPECT_EQ(s.cursor.row, c.field.row);
            EXPECT_EQ(s.cursor.col, c.cursor_cols[i]);
            EXPECT_EQ(s.cursor.first, c.block ? 0 : 7);
            // the design around the field as it is, in its colours
            EXPECT_EQ(Text(s, 2, 3, 5), "Name:");
            EXPECT_EQ(s.At(2, 3).attr, Attribute(kDesignFg, kDesignBg));
            // row 25 in the status line's colours: the name and the format
            const std::string status = Text(s, 25, 1, 80);
            EXPECT_EQ(status.substr(0, 3 + c.field.name.size()), " " + c.field.name + "  ");
            EXPECT_NE(status.find(c.field.format), std::string::npos) << status;
            EXPECT_EQ(s.At(25, 1).attr, Attribute(0, 7));
            EXPECT_EQ(s.At(25, 80).attr, Attribute(0, 7));
        }
        EXPECT_TRUE(SameCells(d.before, d.screen));
    }
}

const std::vector<TryFieldSpec> kThreeFields = {
    {2, "CITY", "@@@@@@", "U", "Where the customer lives", 6, 40},
    {1, "NAME", "########", "A", "", 4, 20},
    {3, "ZIP", "99999", "A", "", 6, 10},
};

// Fields in the order of their places (row by row, left to right), whatever their record
// numbers; Enter, Tab and Down go on, Up goes back, the last wraps to the first.
TEST(TryForm, KeysMoveThroughTheFieldsInTheOrderOfTheirPlaces)
{
    struct Case {
        const char* what;
        std::vector<Key> moves;
        int row, col; // the field under edit after the moves
    };
    const Case cases[] = {
        {"the first place first", {}, 4, 20},
        {"Enter", {kEnter}, 6, 10},
        {"Tab", {kTab, kTab}, 6, 40},
        {"Down", {kDown}, 6, 10},
        {"the last wraps to the first", {kDown, kDown, kDown}, 4, 20},
        {"Up from the first is the last", {kUp}, 6, 40},
        {"Up goes back", {kEnter, kEnter, kUp}, 6, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TryDesign d(kThreeFields);
        std::vector<Key> script = c.moves;
        script.push_back(kEsc);
        d.Try(script);
        const Screen& s = d.shown.back();
        EXPECT_EQ(s.cursor.row, c.row);
        EXPECT_EQ(s.cursor.col, c.col);
        EXPECT_EQ(s.At(c.row, c.col).attr, Attribute(0, 7));
    }
}

TEST(TryForm, TypedValuesStayWhileItLastsAndRowTwentyFiveTellsTheComment)
{
    TryDesign d(kThreeFields);
    std::vector<Key> script = Typed("Ann");
    for (Key k : {kEnter, Char('1'), kEnter, Char('x'), kUp, kUp})
        script.push_back(k);
    script.push_back(kEsc);
    d.Try(script);
    // back on NAME: what was typed, under edit again
    const Screen& back = d.shown.back();
    EXPECT_EQ(Text(back, 4, 20, 8), "Ann     ");
    EXPECT_EQ(back.cursor.col, 20);
    EXPECT_EQ(back.At(4, 20).attr, Attribute(0, 7));
    // fields left show what was typed in the design's colours; the others are placeholders
    EXPECT_EQ(Text(back, 6, 10, 5), "1    "); // no point in the format: typed from the left
    EXPECT_EQ(back.At(6, 10).attr, Attribute(kDesignFg, kDesignBg));
    EXPECT_EQ(Text(back, 6, 40, 6), "X     ");
    const Screen& first = d.shown.front();
    EXPECT_EQ(Text(first, 6, 40, 6), std::string(6, '\xDB'));
    EXPECT_EQ(first.At(6, 40).attr, Attribute(kDesignFg, kDesignBg));
    // on CITY, row 25 tells its comment
    const Screen& city = d.shown.at(6);
    EXPECT_EQ(city.cursor.row, 6);
    EXPECT_EQ(city.cursor.col, 40);
    EXPECT_EQ(TrimEnd(Text(city, 25, 1, 80)), " CITY  @@@@@@  Where the customer lives");
}

// Esc leaves: the screen cell for cell, the design, the map, the cursor, the files and the
// history as they were.
TEST(TryForm, EscRestoresEverythingAndWritesNothing)
{
    TryDesign d(kThreeFields);
    const std::string fld = ReadFile("T.FLD");
    const Cursor cursor = d.screen.cursor;
    std::vector<Key> script = Typed("Bob");
    for (Key k : {kTab, Char('9'), kF1, Char('x'), kDown, Char('a'), kEsc})
        script.push_back(k);
    for (Key k : script)
        d.keys.Push(k);
    TryForm(d.program);
    EXPECT_EQ(d.keys.Left(), 0u);
    EXPECT_TRUE(SameCells(d.before, d.screen));
    EXPECT_EQ(d.screen.cursor, cursor);
    EXPECT_TRUE(d.program.design == d.design_before);
    EXPECT_EQ(d.program.editor.row, 3);
    EXPECT_EQ(d.program.editor.col, 7);
    EXPECT_EQ(ReadFile("T.FLD"), fld);
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_TRUE(entry.path().filename() == "T.FLD") << entry.path();
}

TEST(TryForm, TheEditorRunsItOnF10WithoutAnUndoStep)
{
    test::CommandEditor ed;
    ed.commands[0] = [&] { PlaceTryFields(ed.program, kThreeFields); };
    std::vector<Key> script = {kF10};
    for (Key k : Typed("Zed"))
        script.push_back(k);
    script.push_back(kEsc);
    Design placed;
    ed.commands[1] = [&] { placed = ed.program.design; };
    ed.Run(script);
    ASSERT_GE(ed.shown.size(), 6u);
    EXPECT_EQ(Text(ed.shown[4], 4, 20, 8), "Zed     "); // typed into NAME
    const Screen& after = ed.shown.back();              // the editor's next key read
    EXPECT_EQ(Text(after, 4, 20, 8), std::string(8, '\xDB'));
    EXPECT_EQ(after.At(4, 20).attr, Attribute(kDesignFg, kDesignBg));
    EXPECT_EQ(Text(after, 25, 1, 16), " ESC = cmds Ins=");
    EXPECT_EQ(after.cursor.row, 1);
    EXPECT_EQ(after.cursor.col, 1);
    EXPECT_EQ(after.cursor.first, 0); // the editor's block again
    EXPECT_TRUE(ed.program.design == placed);
    EXPECT_EQ(ed.program.changes.history.UndoSteps(), 0u);
}

TEST(TryForm, F1ShowsTheTryKeysAndEditingGoesOn)
{
    TryDesign d(kThreeFields);
    d.Try({Char('A'), kF1, kEnter, Char('B'), kEsc});
    const Screen& help = d.shown.at(2);
    EXPECT_NE(test::RowOf(help, "- TRY THE FORM -"), 0) << test::ScreenDump(help);
    EXPECT_NE(test::RowOf(help, "ENTER, TAB, DOWN - next field"), 0);
    EXPECT_NE(test::RowOf(help, "UP               - field before"), 0);
    EXPECT_NE(test::RowOf(help, "ESC              - back to the design"), 0);
    EXPECT_NE(test::RowOf(help, "Nothing typed here is saved."), 0);
    EXPECT_FALSE(help.cursor.visible);
    // the field left shows what was typed, in the design's colours, under the box
    Screen under = d.shown.at(1);
    for (int col = 20; col < 28; ++col) {
        EXPECT_EQ(help.At(4, col).attr, Attribute(kDesignFg, kDesignBg)) << col;
        under.At(4, col) = help.At(4, col);
    }
    EXPECT_EQ(Text(help, 4, 20, 8), "A       ");
    ExpectBoxOver(under, help, 0xC9, Attribute(0, 7), Attribute(0, 7));
    // after the box the same field, with what was typed
    const Screen& after = d.shown.at(3);
    EXPECT_EQ(Text(after, 4, 20, 8), "A       ");
    EXPECT_TRUE(after.cursor.visible);
    EXPECT_EQ(after.cursor.row, 4);
}

TEST(TryForm, ADesignWithoutFieldsGetsANotice)
{
    TryDesign d({});
    d.Try({kEnter});
    ASSERT_EQ(d.shown.size(), 1u);
    EXPECT_NE(test::RowOf(d.shown[0], "There are no fields on this screen"), 0);
    EXPECT_FALSE(d.shown[0].cursor.visible);
    ExpectBoxOver(d.before, d.shown[0], 0xD5, Attribute(0, 15), Attribute(0, 7));
    EXPECT_TRUE(SameCells(d.before, d.screen));
}

// A placeholder that is not its record's (moved, narrowed, overwritten) is reached but never
// edited: row 25 says so and a key moves on.
TEST(TryForm, PlaceholdersThatDoNotMatchTheirRecordsAreSkipped)
{
    struct Case {
        const char* what;
        void (*damage)(Design&);
    };
    const Case cases[] = {
        {"a block overwritten", [](Design& design) { design.Put(6, 12, 'x'); }},
        {"the format wider than the run", [](Design& design) { design.MarkField(6, 14, 1, 0); }},
        {"the run moved",
         [](Design& design) {
             design.MarkField(6, 10, 5, 0);
             design.MarkField(6, 11, 5, 3);
             design.Fill(6, 11, 5, 219);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TryDesign d(kThreeFields);
        c.damage(d.program.design);
        RedrawDesign(d.program);
        d.before = d.screen;
        d.Try({kEnter, Char('5'), kEnter, kEsc});
        const Screen& zip = d.shown.at(1);
        EXPECT_NE(Text(zip, 25, 1, 80).find("ZIP: the placeholder does not match its field record"),
                  std::string::npos)
            << Text(zip, 25, 1, 80);
        EXPECT_FALSE(zip.cursor.visible);
        EXPECT_EQ(Text(zip, 6, 10, 6), Text(d.before, 6, 10, 6));
        EXPECT_EQ(zip.At(6, 10).attr, Attribute(kDesignFg, kDesignBg));
        // the key typed there did nothing; Enter went on to CITY
        EXPECT_EQ(Text(d.shown.at(3), 6, 10, 6), Text(d.before, 6, 10, 6));
        EXPECT_EQ(d.shown.at(3).cursor.col, 40);
        EXPECT_TRUE(SameCells(d.before, d.screen));
    }
}

// A format narrowed since the field was placed: check reports its placeholder, so try mode
// reaches it and edits nothing, and the blocks stay as they are.
TEST(TryForm, APlaceholderCheckWouldReportIsSkipped)
{
    TryDesign d(kThreeFields);
    FieldRecord zip(d.program.files.database.Read(3));
    zip.Set(kFieldFormat, "999");
    d.program.files.database.Write(3, zip.Bytes());
    ReloadFieldTable(d.program); // the map now gives ZIP three of its five blocks
    d.Try({kEnter, Char('5'), kEnter, kEsc});
    const Screen& on_zip = d.shown.at(1);
    EXPECT_NE(Text(on_zip, 25, 1, 80).find("ZIP: the placeholder does not match its field record"),
              std::string::npos)
        << Text(on_zip, 25, 1, 80);
    EXPECT_FALSE(on_zip.cursor.visible);
    EXPECT_EQ(Text(d.shown.at(3), 6, 10, 5), std::string(5, '\xDB'));
    EXPECT_TRUE(SameCells(d.before, d.screen));
}

// A field on row 25 is shown and edited there; the name, format and comment take the
// longest stretch of row 25 it leaves free, and it stays shown while the others are edited.
TEST(TryForm, AFieldOnRowTwentyFiveKeepsItsPlaceAndTheStatusText)
{
    const std::vector<TryFieldSpec> fields = {
        {1, "NAME", "########", "A", "", 4, 20},
        {2, "NOTE", "@@@@@@@@@@", "U", "Said on the phone", 25, 5},
    };
    TryDesign d(fields);
    d.Try({kEnter, Char('o'), Char('k'), kEnter, kEsc});
    const Screen& note = d.shown.at(1);
    EXPECT_EQ(note.cursor.row, 25);
    EXPECT_EQ(note.cursor.col, 5);
    EXPECT_EQ(Text(note, 25, 5, 10), std::string(10, ' ')); // the field editor's empty field
    EXPECT_EQ(note.At(25, 5).attr, Attribute(0, 7));
    EXPECT_EQ(Text(note, 25, 1, 4), "    ");
    EXPECT_EQ(TrimEnd(Text(note, 25, 15, 66)), " NOTE  @@@@@@@@@@  Said on the phone");
    for (int col = 15; col <= 80; ++col)
        EXPECT_EQ(note.At(25, col).attr, Attribute(0, 7)) << col;
    // back on NAME: NOTE shows what was typed, in the design's colours, beside the text
    const Screen& name = d.shown.at(4);
    EXPECT_EQ(Text(name, 25, 5, 10), "OK        ");
    EXPECT_EQ(name.At(25, 5).attr, Attribute(kDesignFg, kDesignBg));
    EXPECT_EQ(TrimEnd(Text(name, 25, 15, 66)), " NAME  ########");
    EXPECT_EQ(name.At(25, 1).attr, Attribute(0, 7));
    const Screen& first = d.shown.front();
    EXPECT_EQ(Text(first, 25, 5, 10), std::string(10, '\xDB'));
    EXPECT_EQ(first.At(25, 5).attr, Attribute(kDesignFg, kDesignBg));
    EXPECT_TRUE(SameCells(d.before, d.screen));
}

} // namespace
} // namespace zorbix
