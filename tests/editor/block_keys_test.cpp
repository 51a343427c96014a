// Blocks on the design surface: marking, copy, cut, paste and clear, the field map and the
// field records after each and after undo and redo.
#include "editor/block_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/block.h"
#include "editor/edit_screen.h"
#include "editor/program_database.h"
#include "editor/recovery.h"
#include "platform/state_folder.h"
#include "recfield/recfield_lib.h"
#include "support/field_definition.h"
#include "support/file_size_limit.h"
#include "support/harness.h"

namespace zorbix {
namespace {

using test::Field;

// The block as the design holds it, one byte per cell, so a placeholder ten cells wide is ten of
// these in a line.
constexpr char kBlock = '\xDB';

// A three-field database with every field placed: PRICE is record 1 at 10,40 (40-46), NAME record
// 2 at 3,8 (8-17) and CODE record 3 at 4,8 (8-12). The expected positions and map digits in the
// tests below all follow from these numbers.
struct Blocks : test::Harness {
    Blocks()
    {
        // The order here gives the record numbers that Place, Position and MapRow use.
        CreateDatabase("ABC", {Field("PRICE", "9999.99"), Field("NAME", "##########"),
                               Field("CODE", "#####")});
        program.database_name = "ABC.FLD";
        program.base_name = "ABC";
        OpenProgramDatabase(program);
        // Start from an empty surface, so that tests can compare a whole line with 80 spaces once
        // its label and placeholder are gone.
        ClearDesign(program);
        program.design.Write(3, 2, "Name:");
        program.design.Write(4, 2, "Code:");
        Place(2, 3, 8);
        Place(3, 4, 8);
        Place(1, 10, 40);
        // Place writes the records straight to the file, so the table of fields is read again once
        // all three have their positions.
        ReloadFieldTable(program);
        RecordScreens();
    }
    // Puts field n on the design in all three places that must agree: the position in its stored
    // record, the blocks on the surface and the field map. The record is read, changed and written
    // back whole, so its other values stay.
    void Place(int16_t n, int row, int col)
    {
        FieldRecord record = ReadFieldRecord(program.files.database, n);
        record.SetPosition(row, col);
        program.files.database.Write(n, record.Bytes());
        program.design.Fill(row, col, record.PlaceholderWidth(), 0xDB);
        program.design.MarkField(row, col, record.MapWidth(), n);
    }
    // Sets the cursor directly instead of through HandleKey, so no arrow key is handled on the
    // way.
    void At(int row, int col)
    {
        program.editor.row = row;
        program.editor.col = col;
    }
    // Queues the answers before the first key, because a key that raises a question or notice
    // reads its answer while HandleKey is still running. An answer left over fails the test, which
    // also proves that each expected prompt came up.
    void Press(std::initializer_list<Key> script, std::initializer_list<Key> answers = {})
    {
        keys.Script(answers);
        for (Key k : script)
            HandleKey(program, k);
        EXPECT_EQ(keys.Left(), 0u);
    }
    // Returns a copy, so a line taken before a key can be compared with the design after it.
    std::string Line(int row) const { return std::string(program.design.Line(row)); }
    // Row Pos and Col Pos of record n as stored.
    std::string Position(int n) const
    {
        // Both values come padded to two places: NAME at 3,8 reads "3 /8 ", and a field off the
        // design "0 /0 ".
        const FieldRecord r(program.files.database.Read(n));
        return r.Get(kRowPos) + "/" + r.Get(kColPos);
    }
    // The map of row `row`, columns from-to, as digits.
    std::string MapRow(int row, int from = 1, int to = 40) const
    {
        // One digit per column, 0 where there is no field; this works because the record numbers
        // here are below 10. Columns 39-47 of PRICE's row give "011111110".
        std::string s;
        for (int col = from; col <= to; ++col)
            s += static_cast<char>('0' + program.design.FieldAt(row, col));
        return s;
    }
};

// Searches row by row, so a text that wraps from one row to the next is not found.
bool Shows(const Screen& screen, const std::string& text)
{
    for (int row = 1; row <= 25; ++row)
        if (test::Text(screen, row, 1, 80).find(text) != std::string::npos)
            return true;
    return false;
}

// Columns 1-17 of row 3 as placed: a space, the label in 2-6, a space and NAME's ten blocks from
// 8.
const std::string kNameLine = " Name: " + std::string(10, kBlock);
const std::string kCodeLine = " Code: " + std::string(5, kBlock);
// The clipboard holds UTF-8 text, where a block is three bytes, unlike the single byte in the
// design.
const std::string kUtf8Block = "\xE2\x96\x88";

TEST(BlockKeys, CutAndPasteMoveTheFieldsAndUndoPutsAllBack)
{
    Blocks b;
    b.At(3, 2);
    b.Press({kShiftDown, kShiftRight, kShiftRight, kShiftRight, kShiftRight, kShiftRight,
             kShiftRight, kShiftRight});
    // Seven steps right end on column 9, inside NAME, so the right edge moves out to 17: columns
    // 2-17 make 16.
    EXPECT_EQ(BlockSizeText(b.program.editor, b.program.design), "2x16"); // widened over NAME, 8-17
    EXPECT_EQ(*MarkedBlock(b.program.editor, b.program.design), (BlockRect{3, 2, 4, 17}));

    b.Press({kCtrlX});
    EXPECT_FALSE(MarkedBlock(b.program.editor, b.program.design));
    EXPECT_EQ(b.Line(3), std::string(80, ' '));
    EXPECT_EQ(b.Line(4), std::string(80, ' '));
    EXPECT_EQ(b.MapRow(3), std::string(40, '0'));
    EXPECT_EQ(b.Position(2), "0 /0 "); // off the design until pasted
    EXPECT_EQ(b.Position(3), "0 /0 ");
    EXPECT_EQ(b.Position(1), "10/40");
    ASSERT_EQ(b.keys.clipboard.size(), 1u);
    std::string name_text = "Name: ", code_text = "Code: ";
    for (int i = 0; i < 10; ++i)
        name_text += kUtf8Block;
    for (int i = 0; i < 5; ++i)
        code_text += kUtf8Block;
    // Each row is filled out to the block's width: "Code: " and five blocks are 11 columns, so
    // five spaces follow. There is no newline after the last row.
    EXPECT_EQ(b.keys.clipboard[0], name_text + "\n" + code_text + "     ");

    b.At(14, 30);
    b.Press({kCtrlV});
    // The block's left column goes from 2 to 30, a shift of 28, so NAME's start moves from 8 to
    // 36. The text is compared from column 29, one before the block, to match the space that
    // begins kNameLine.
    EXPECT_EQ(b.Line(14).substr(28, 17), kNameLine);
    EXPECT_EQ(b.Line(15).substr(28, 17), kCodeLine + std::string(5, ' '));
    EXPECT_EQ(b.MapRow(14, 29, 46), "000000022222222220");
    EXPECT_EQ(b.MapRow(15, 29, 46), "000000033333000000");
    EXPECT_EQ(b.Position(2), "14/36");
    EXPECT_EQ(b.Position(3), "15/36");

    b.Press({kCtrlZ}); // the paste
    EXPECT_EQ(b.Line(14), std::string(80, ' '));
    EXPECT_EQ(b.Position(2), "0 /0 ");
    b.Press({kCtrlZ}); // the cut
    EXPECT_EQ(b.Line(3).substr(0, 17), kNameLine);
    EXPECT_EQ(b.MapRow(3, 1, 18), "000000022222222220");
    EXPECT_EQ(b.Position(2), "3 /8 ");
    EXPECT_EQ(b.Position(3), "4 /8 ");
    // The first redo repeats the cut and the second the paste, so row 3 is blank again and the
    // fields are at their new place.
    b.Press({kCtrlY, kCtrlY});
    EXPECT_EQ(b.Position(2), "14/36");
    EXPECT_EQ(b.MapRow(15, 29, 46), "000000033333000000");
    EXPECT_EQ(b.Line(3), std::string(80, ' '));
}

TEST(BlockKeys, TheClipboardSurvivesUndo)
{
    Blocks b;
    b.At(3, 2);
    b.Press({kShiftRight, kCtrlX, kCtrlZ}); // " N" cut, then undone
    b.At(20, 1);
    b.Press({kCtrlV});
    // The block was columns 2-3, so two letters land and column 3 of row 20 stays blank.
    EXPECT_EQ(b.Line(20).substr(0, 3), "Na ");
    EXPECT_EQ(b.Line(3).substr(0, 6), " Name:");
}

TEST(BlockKeys, PasteOverAFieldNotInTheBlockAsksFirst)
{
    struct Case {
        char answer;
        std::string price; // its record's Row Pos / Col Pos after the paste
        std::string row10;
    };
    // "Name" pasted at column 37 covers 37-40 and so touches only PRICE's first cell. Refused,
    // nothing changes; accepted, PRICE goes as a whole, and 41-46 turn blank though the paste does
    // not reach them.
    const Case cases[] = {
        {'n', "10/40", std::string(39, ' ') + std::string(7, kBlock)},
        {'Y', "0 /0 ", std::string(36, ' ') + "Name" + std::string(6, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Blocks b;
        b.At(3, 2);
        b.Press({kShiftRight, kShiftRight, kShiftRight, kCtrlC}); // "Name", no field
        b.At(10, 37);
        b.Press({kCtrlV}, {Char(static_cast<uint8_t>(c.answer))});
        EXPECT_EQ(b.Position(1), c.price);
        EXPECT_EQ(b.Line(10).substr(0, c.row10.size()), c.row10);
        // The question named the field.
        bool named = false;
        for (const Screen& shown : b.shown)
            named = named || Shows(shown, "PRICE");
        EXPECT_TRUE(named);
        if (c.answer == 'Y') {
            b.Press({kCtrlZ});
            EXPECT_EQ(b.Position(1), "10/40");
            EXPECT_EQ(b.MapRow(10, 39, 47), "011111110");
        }
    }
}

TEST(BlockKeys, ACopyDoesNotDuplicateAField)
{
    Blocks b;
    b.At(4, 2);
    b.Press({kShiftRight, kShiftRight, kShiftRight, kShiftRight, kShiftRight, kShiftRight,
             kShiftRight, kCtrlC},
            {Char(' ')}); // the notice that fields are moved, not copied
    // The block is widened to column 12 to take in all of CODE.
    EXPECT_EQ(b.Line(4).substr(0, 12), kCodeLine); // the copy changes nothing
    b.At(20, 1);
    b.Press({kCtrlV});
    // The label arrives, but the field's cells come as spaces: a record has one position, and it
    // stays with the original at 4,8.
    EXPECT_EQ(b.Line(20).substr(0, 13), "Code:        ");
    EXPECT_EQ(b.MapRow(20), std::string(40, '0'));
    EXPECT_EQ(b.Position(3), "4 /8 ");
}

TEST(BlockKeys, DelAndBackspaceClearTheBlockAndItsFields)
{
    for (Key clear : {kDel, kBackspace}) {
        SCOPED_TRACE(clear.length);
        Blocks b;
        b.At(3, 10); // inside NAME: the block takes all of it
        b.Press({kShiftDown, clear});
        // The cursor's column 10 is widened to NAME's 8-17, which also takes in CODE on row 4. The
        // labels end at column 6 and stay.
        EXPECT_EQ(b.Line(3), " Name:" + std::string(74, ' '));
        EXPECT_EQ(b.Line(4), " Code:" + std::string(74, ' '));
        EXPECT_EQ(b.Position(2), "0 /0 ");
        EXPECT_EQ(b.Position(3), "0 /0 ");
        // One undo brings back both fields, since the clear is a single change.
        b.Press({kCtrlZ});
        EXPECT_EQ(b.Line(3).substr(0, 17), kNameLine);
        EXPECT_EQ(b.Position(2), "3 /8 ");
        EXPECT_EQ(b.Position(3), "4 /8 ");
    }
}

TEST(BlockKeys, PasteIsClippedAtColumn80AndRow24)
{
    Blocks b;
    b.At(3, 2);
    b.Press({kShiftDown, kShiftRight, kShiftRight, kShiftRight, kShiftRight, kShiftRight,
             kShiftRight, kShiftRight, kCtrlX});
    b.At(24, 70);
    b.Press({kCtrlV}, {Char(' ')}); // the notice: NAME cannot land whole
    // The label fits in 70-74, but NAME would need 76-85. A field that cannot land whole is left
    // off, so its cells are blank rather than a cut placeholder, and its record stays at 0. CODE's
    // row would be 25, where nothing lands.
    EXPECT_EQ(b.Line(24).substr(69), "Name:      ");
    EXPECT_EQ(b.Line(25), std::string(80, ' '));
    EXPECT_EQ(b.MapRow(24, 70, 80), std::string(11, '0'));
    EXPECT_EQ(b.Position(2), "0 /0 ");
    b.At(25, 1);
    b.Press({kCtrlV}); // on row 25 nothing lands
    EXPECT_EQ(b.Line(25), std::string(80, ' '));
}

TEST(BlockKeys, MarkingEndsWithoutAChange)
{
    struct Case {
        const char* what;
        int row, col; // the cursor at the start
        std::vector<Key> keys;
        bool marked;
        int end_row, end_col;
    };
    // The last three cases are the edges: the cursor stops at row 24 while marking, a start on row
    // 25 counts as 24 before the step up to 23, and Shift-Right at column 80 still marks the cell
    // it stands on.
    const Case cases[] = {
        {"Esc ends it", 3, 2, {kShiftRight, kEsc}, false, 3, 3},
        {"an arrow ends it and moves", 3, 2, {kShiftRight, kRight}, false, 3, 4},
        {"Ctrl-B: arrows stretch", 3, 2, {kCtrlB, kRight, kDown}, true, 4, 3},
        {"Ctrl-B again ends it", 3, 2, {kCtrlB, kRight, kCtrlB}, false, 3, 3},
        {"row 25 is never in it", 22, 2, {kCtrlB, kDown, kDown, kDown}, true, 24, 2},
        {"from row 25 it starts on 24", 25, 2, {kShiftUp}, true, 23, 2},
        {"no step past column 80", 3, 80, {kShiftRight}, true, 3, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Blocks b;
        const Design before = b.program.design;
        b.At(c.row, c.col);
        for (Key k : c.keys)
            HandleKey(b.program, k);
        EXPECT_EQ(MarkedBlock(b.program.editor, b.program.design).has_value(), c.marked);
        EXPECT_EQ(b.program.editor.row, c.end_row);
        EXPECT_EQ(b.program.editor.col, c.end_col);
        // Marking moves only the cursor and the mark; text and map must be untouched.
        EXPECT_TRUE(b.program.design == before);
        EXPECT_EQ(b.keys.Left(), 0u);
    }
}

// A full disk at every write of a paste that moves two fields and takes a third off: the
// records are all old or all new, and the design and map agree with them.
TEST(BlockKeys, APasteIsAllOrNothingOnAFullDisk)
{
    bool saw_failure = false, saw_success = false;
    // File size limits in bytes, from one that stops every write that would make a file grow to
    // one that leaves room for all, so that the paste fails at different points on the way.
    for (rlim_t limit : {0, 40, 150, 200, 300, 350, 450, 600, 1000, 100000}) {
        SCOPED_TRACE(limit);
        Blocks b;
        b.At(3, 2);
        // The cut is done before the limit applies, so a failed paste must leave NAME and CODE at
        // 0, as the cut left them, and not at their first places.
        b.Press({kShiftDown, kShiftRight, kShiftRight, kShiftRight, kShiftRight, kShiftRight,
                 kShiftRight, kShiftRight, kCtrlX});
        b.At(10, 30); // over PRICE at 40-46
        const std::string line10 = b.Line(10);
        bool failed = false;
        {
            test::FileSizeLimit full_disk(limit);
            b.keys.Script({Char('Y')});
            // A notice is on the screen only while the program waits for a key, so the text is
            // looked for at each read.
            b.keys.on_read = [&](const Screen& shown) {
                failed = failed || Shows(shown, "Cannot");
            };
            // This answer is left unread when the paste succeeds, which is why HandleKey is called
            // here directly: Press would fail on the leftover.
            b.keys.Script({Char(' ')}); // the notice of a failure, if one comes
            HandleKey(b.program, kCtrlV);
        }
        const bool moved = b.Position(2) == "10/36";
        if (moved) {
            saw_success = true;
            EXPECT_EQ(b.Position(3), "11/36");
            EXPECT_EQ(b.Position(1), "0 /0 ");
            // NAME now covers 36-45, and PRICE's last cell, 46, is cleared with the rest of it.
            EXPECT_EQ(b.MapRow(10, 36, 46), "22222222220");
        } else {
            saw_failure = true;
            EXPECT_TRUE(failed);
            EXPECT_EQ(b.Position(2), "0 /0 ");
            EXPECT_EQ(b.Position(3), "0 /0 ");
            EXPECT_EQ(b.Position(1), "10/40");
            EXPECT_EQ(b.Line(10), line10);
            EXPECT_EQ(b.MapRow(10, 36, 47), "000011111110");
        }
    }
    // Both outcomes must have come up, or the limits above no longer reach one of the branches.
    EXPECT_TRUE(saw_failure);
    EXPECT_TRUE(saw_success);
}

// A drag with the left button marks from the cell it went down on to the one it is over;
// a press elsewhere ends the marking.
TEST(BlockKeys, ADragMarksFromWhereTheButtonWentDown)
{
    const Mouse press = LeftClick(3, 4), release{Mouse::Action::Release, 1, 5, 9, false};
    const auto drag = [](int row, int col) { return Mouse{Mouse::Action::Drag, 1, row, col}; };
    struct Case {
        const char* what;
        std::vector<Mouse> reports;
        std::optional<BlockRect> marked;
    };
    // The first drag ends on column 9, but row 3 is in the block, so NAME widens it to 17; letting
    // the button go keeps the mark. A drag reported on row 30 is held to row 24.
    const Case cases[] = {
        {"down, along, up", {press, drag(4, 6), drag(5, 9), release}, BlockRect{3, 4, 5, 17}},
        {"a press ends it", {press, drag(5, 9), LeftClick(20, 20)}, std::nullopt},
        {"from the status line nothing", {LeftClick(25, 4), drag(5, 9)}, std::nullopt},
        {"beyond row 24 it stops there", {LeftClick(22, 1), drag(30, 2)}, BlockRect{22, 1, 24, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Blocks b;
        for (const Mouse& m : c.reports)
            HandleMouse(b.program, m);
        EXPECT_EQ(MarkedBlock(b.program.editor, b.program.design), c.marked);
    }
}

// The unsaved work kept after a paste that moves fields is the pasted design: written with
// the records, before the key is done.
TEST(BlockKeys, TheRecoveryFileHoldsThePastedDesign)
{
    Blocks b;
    b.program.changes.recovery.folder = b.dir.Path() + "/state";
    b.At(3, 2);
    b.Press({kShiftDown, kShiftRight, kShiftRight, kShiftRight, kShiftRight, kShiftRight,
             kShiftRight, kShiftRight, kCtrlX});
    b.At(14, 30);
    b.Press({kCtrlV});
    // The file's name is made from the current folder and the database name, so the test must ask
    // for it with the same two values.
    const std::string path = b.program.changes.recovery.folder + "/" +
                             RecoveryFileName(CurrentFolder(), "ABC.FLD");
    const auto kept = DecodeRecovery(test::ReadFile(path));
    ASSERT_TRUE(kept.has_value());
    // Read right after Ctrl-V, with no further key. The kept lines are numbered from 1 like the
    // design's, and row 3 must be blank because its text was cut.
    EXPECT_EQ(kept->lines[14], b.Line(14));
    EXPECT_EQ(kept->lines[15], b.Line(15));
    EXPECT_EQ(kept->lines[3], std::string(80, ' '));
}

} // namespace
} // namespace zorbix
