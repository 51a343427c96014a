/*
 * Drives the full-screen editor with scripted keys and looks at what is left: cursor, design text,
 * field map, field records and the drawn screen. The editor loop does not return in these cases;
 * when the script runs dry the key read throws, that exception ends the run, and the state is
 * checked afterwards. Cases that need a prepared design fill it from the callback of the first key
 * read, ahead of the first key's work, and reload the field table where a field record is
 * involved. The last case blanks a design without running the editor.
 */
#include <gtest/gtest.h>

#include "editor/edit_screen.h"
#include "support/editor_harness.h"
#include "support/placeholder.h"
#include "support/scripted_keyboard.h"

namespace zorbix {
namespace {

using test::Harness;
using test::Text;

struct Editor : Harness {
    // Runs the editor over `script`; the run ends when the keys are used up.
    void Run(std::initializer_list<Key> script)
    {
        keys.Script(script);
        EXPECT_THROW(EditScreen(program), ScriptEnd);
    }
    const Surface& e() const { return program.editor; }
    std::string Line(int row) const { return std::string(program.design.Line(row)); }
};

TEST(EditScreen, StartsBlueWithStatusLine)
{
    Editor ed;
    // With no keys the first read ends the run, so this is the screen as drawn before any key.
    ed.Run({});
    EXPECT_EQ(ed.screen.At(1, 1), (Cell{32, 0x17}));
    EXPECT_EQ(ed.screen.At(24, 80), (Cell{32, 0x17}));
    EXPECT_EQ(Text(ed.screen, 25, 1, 20), " ESC = cmds Ins=Off ");
    EXPECT_EQ(Text(ed.screen, 25, 58, 8), "Row = 1 ");
    EXPECT_EQ(Text(ed.screen, 25, 69, 8), "Col = 1 ");
    EXPECT_EQ(ed.screen.At(25, 80).attr, 0x70);
    EXPECT_TRUE(ed.screen.cursor.visible);
    EXPECT_EQ(ed.screen.cursor.first, 0);
    EXPECT_EQ(ed.screen.cursor.last, 15);
    EXPECT_EQ(ed.Line(1), std::string(80, ' '));
    EXPECT_EQ(ed.Line(0), "");
}

TEST(EditScreen, CursorMovesAndWraps)
{
    struct Case {
        const char* name;
        std::vector<Key> keys;
        int row, col;
    };
    // 79 Rights from column 1 reach column 80, and 72 reach column 73, from where a tab of 8 would
    // pass column 80 and so wraps to column 1 of the same row.
    std::vector<Key> to80(79, kRight);
    std::vector<Key> right80 = to80;
    right80.push_back(kRight);
    std::vector<Key> tab73(72, kRight);
    tab73.push_back(kTab);
    std::vector<Key> type80 = to80;
    type80.push_back(Char('x'));
    // A wrap sideways stays in its row, and Up or Down keeps the column when it wraps. H, K, M and
    // P have the codes that PC keyboards send as the second byte of the arrow keys, so a mix-up
    // would move the cursor about instead of typing four letters and ending in column 5.
    const std::vector<Case> cases = {
        {"left in column 1", {kLeft}, 1, 80},
        {"up in row 1", {kUp}, 25, 1},
        {"down in row 25", {kUp, kDown}, 1, 1},
        {"enter in row 25", {kUp, kEnter}, 1, 1},
        {"enter", {kRight, kEnter}, 2, 1},
        {"right in column 80", right80, 1, 1},
        {"tab from 73", tab73, 1, 1},
        {"tab", {kTab}, 1, 9},
        {"typing in column 80", type80, 1, 1},
        {"capital HKMP are typed", {Char('H'), Char('K'), Char('M'), Char('P')}, 1, 5},
        {"backspace in column 1", {kBackspace}, 1, 80},
        {"f5 f6 f7 do nothing", {kF5, kF6, kF7}, 1, 1},
        {"pgdn to row 24", {kRight, kPgDn}, 24, 2},
        {"pgup to row 1", {kUp, kLeft, kPgUp}, 1, 80},
        {"home to column 1", {kDown, kTab, kHome}, 2, 1},
        {"end of a blank row", {kTab, kEnd}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor ed;
        // Pushed one by one because Run takes an initializer list, which cannot be made from a
        // vector.
        for (Key k : c.keys)
            ed.keys.Push(k);
        EXPECT_THROW(EditScreen(ed.program), ScriptEnd);
        EXPECT_EQ(ed.e().row, c.row);
        EXPECT_EQ(ed.e().col, c.col);
        EXPECT_EQ(ed.screen.cursor.row, c.row);
        EXPECT_EQ(ed.screen.cursor.col, c.col);
        EXPECT_EQ(Text(ed.screen, 25, 58, 11),
                  "Row = " + std::to_string(c.row) + std::string(c.row < 10 ? 4 : 3, ' '));
    }
}

TEST(EditScreen, OverwriteAndInsertTyping)
{
    Editor ed;
    ed.Run({Char('A'), Char('B'), kLeft, kLeft, kIns, Char('x')});
    EXPECT_EQ(ed.Line(1).substr(0, 4), "xAB ");
    EXPECT_EQ(Text(ed.screen, 1, 1, 4), "xAB ");
    EXPECT_EQ(ed.screen.At(1, 1).attr, 0x17);
    EXPECT_EQ(Text(ed.screen, 25, 1, 20), " ESC = cmds Ins=On  ");
    EXPECT_EQ(ed.Line(1).size(), 80u);
}

// Text keys on line 1: what the line holds and where the cursor is after them; the screen
// shows the line.
TEST(EditScreen, TextKeysOnALine)
{
    struct Case {
        const char* name;
        std::string start; // line 1 before the first key
        std::vector<Key> keys;
        std::string line;
        int col;
    };
    std::vector<Key> to80(79, kRight);
    auto then = [](std::vector<Key> keys, std::initializer_list<Key> more) {
        keys.insert(keys.end(), more);
        return keys;
    };
    const std::string blank(80, ' ');
    const std::string dots = std::string(79, '.') + "Z";
    // Backspace blanks the cell under the cursor and then steps left: after a and b the cursor is
    // in column 3, the first Backspace blanks that empty cell, the second blanks the b in column
    // 2, and the a stays. In the Del case Left from column 1 wraps to column 80, z is typed there
    // and the cursor wraps again, so a second Left is needed to get back to it.
    const std::vector<Case> cases = {
        {"insert at column 80 replaces and pushes nothing", "",
         then(to80, {Char('a'), kLeft, kIns, Char('b')}), std::string(79, ' ') + "b", 1},
        {"insert pushes the last character off",
         dots,
         {kRight, kIns, Char('q')},
         ".q" + std::string(78, '.'),
         3},
        {"Del in column 80 blanks it", "", {kLeft, Char('z'), kLeft, kDel}, blank, 80},
        {"Backspace blanks and moves left",
         "",
         {Char('a'), Char('b'), kBackspace, kBackspace},
         "a" + std::string(79, ' '),
         1},
        {"only 32-126 and 174-253 are typed",
         "",
         {Char(128), Char(173), Char(254), Char(255), Char(174), Char(253), Char(1)},
         "\xAE\xFD" + std::string(78, ' '),
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor ed;
        // The read count is still 0 during the first read, so the start text goes in once, ahead
        // of the first key. It goes into the design and not onto the screen, so the later screen
        // check passes only if the insert redraws the whole line.
        ed.keys.on_read = [&](const Screen&) {
            if (ed.keys.reads == 0 && !c.start.empty())
                ed.program.design.SetLine(1, c.start);
        };
        for (Key k : c.keys)
            ed.keys.Push(k);
        EXPECT_THROW(EditScreen(ed.program), ScriptEnd);
        EXPECT_EQ(ed.Line(1), c.line);
        EXPECT_EQ(ed.e().col, c.col);
        EXPECT_EQ(Text(ed.screen, 1, 1, 80), c.line);
    }
}

TEST(EditScreen, DeleteAndCharacter127PullTheLineLeft)
{
    struct Case {
        const char* name;
        Key del;
        int col;
        std::string expect;
    };
    const std::vector<Case> cases = {
        {"del at 1", kDel, 1, "BCDE"},
        {"del at 3", kDel, 3, "ABDE"},
        {"127 at 2", kCtrlBackspace, 2, "ACDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor ed;
        ed.keys.Type("ABCDE");
        // Enter and Up are the short way back to column 1 of row 1; c.col - 1 Rights then reach
        // the cell to delete.
        ed.keys.Push(kEnter);
        ed.keys.Push(kUp);
        for (int i = 1; i < c.col; ++i)
            ed.keys.Push(kRight);
        ed.keys.Push(c.del);
        EXPECT_THROW(EditScreen(ed.program), ScriptEnd);
        // Del at column 3 turns ABCDE into ABDE: D and E move left and the cell that held E turns
        // blank, while the cursor stays.
        EXPECT_EQ(ed.Line(1).substr(0, 5), c.expect + " ");
        EXPECT_EQ(ed.Line(1).size(), 80u);
        EXPECT_EQ(ed.e().col, c.col);
        EXPECT_EQ(Text(ed.screen, 1, 1, 5), c.expect + " ");
    }
}

TEST(EditScreen, PlaceholderCellsRefuseTypingAndDel)
{
    Editor ed;
    ed.keys.on_read = [&](const Screen&) {
        if (ed.keys.reads == 0) { // before the first key: a field on row 1, columns 1-3
            ed.program.design.Write(1, 1, "\xDB\xDB\xDB");
            for (int col = 1; col <= 3; ++col)
                ed.program.design.Map().At(1, col) = 7;
        }
    };
    // Neither x nor Del moves the cursor off column 1, so the Right ends in column 2. Had the
    // refused x stepped on, it would be 3.
    ed.Run({Char('x'), kDel, kRight});
    EXPECT_EQ(ed.Line(1).substr(0, 4), "\xDB\xDB\xDB ");
    EXPECT_EQ(ed.e().col, 2);
    EXPECT_EQ(Text(ed.screen, 25, 1, 37), " ESC = cmds Ins=Off  F3 = Disp Info :");
}

// Typing in insert mode before a placeholder moves it, and its record follows.
TEST(EditScreen, InsertBeforePlaceholderMovesItAndItsRecord)
{
    Editor ed;
    test::OpenFieldFile(ed.program, {{3, "AMOUNT", "99", 2, 5}});
    ed.keys.on_read = [&](const Screen&) {
        if (ed.keys.reads == 0) { // as the load after opening would leave it
            ed.program.design.Write(2, 5, "\xDB\xDB");
            ReloadFieldTable(ed.program);
        }
    };
    // The a typed in column 1 pushes the blocks from columns 5 and 6 to 6 and 7. That leaves the
    // cursor in column 2, and four Rights reach column 6, on the field, so the status line gives
    // its name.
    ed.Run({kDown, kIns, Char('a'), kRight, kRight, kRight, kRight});
    EXPECT_EQ(ed.Line(2).substr(0, 7), "a    \xDB\xDB");
    EXPECT_EQ(ed.program.design.FieldAt(2, 5), 0);
    EXPECT_EQ(ed.program.design.FieldAt(2, 6), 3);
    EXPECT_EQ(ed.program.design.FieldAt(2, 7), 3);
    const FieldRecord record = ReadFieldRecord(ed.program.files.database, 3);
    EXPECT_EQ(record.Get(kRowPos), "2 ");
    EXPECT_EQ(record.Get(kColPos), "6 ");
    EXPECT_EQ(Text(ed.screen, 25, 1, 53), " ESC = cmds Ins=On   F3 = Disp Info :AMOUNT          ");
}

// A one-cell placeholder in column 79 is pushed into column 80: the map cell goes with it.
TEST(EditScreen, InsertPushesPlaceholderFromColumn79To80)
{
    Editor ed;
    test::OpenFieldFile(ed.program, {{4, "FLAG", "9", 1, 79}});
    ed.keys.on_read = [&](const Screen&) {
        if (ed.keys.reads == 0) {
            ed.program.design.Put(1, 79, kFullBlock);
            ReloadFieldTable(ed.program);
        }
    };
    // The a is typed in column 1, yet the shift must reach the far end of the line: text, map
    // entry and record have to move together from 79 to 80.
    ed.Run({kIns, Char('a')});
    EXPECT_EQ(ed.Line(1).substr(78), " \xDB");
    EXPECT_EQ(ed.program.design.FieldAt(1, 79), 0);
    EXPECT_EQ(ed.program.design.FieldAt(1, 80), 4);
    EXPECT_EQ(ReadFieldRecord(ed.program.files.database, 4).Get(kColPos), "80");
}

// A field record that cannot be written: the key's work stops with the reason in a box, the
// editor goes on, and the placeholder stays where it was.
TEST(EditScreen, FileErrorOfAKeyShowsTheReasonAndTheEditorGoesOn)
{
    struct Case {
        const char* name;
        std::vector<Key> keys;
    };
    const std::vector<Case> cases = {
        {"F4 on the field", {kRight, kLeft, kF4}},
        {"insert before the field", {kLeft, kIns, Char('a')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor ed;
        test::OpenFieldFile(ed.program, {{3, "AMOUNT", "99", 1, 2}});
        // The file just made is opened again for reading, so the record can still be read but
        // writing it back fails.
        ed.program.files.database =
            RecordFile::Open("T.FLD", kFieldRecordLength, RecordFile::Mode::ReadOnly);
        std::string notice;
        ed.keys.on_read = [&](const Screen& s) {
            if (ed.keys.reads == 0) {
                ed.program.design.Write(1, 2, "\xDB\xDB");
                ReloadFieldTable(ed.program);
                ed.program.editor.col = 2;
            }
            // A screen comes with each key read; the first that shows the message is kept, and the
            // later ones, with the box closed, do not replace it.
            const std::string all = test::ScreenDump(s);
            if (notice.empty() && all.find("Cannot write T.FLD") != std::string::npos)
                notice = all;
        };
        for (Key k : c.keys)
            ed.keys.Push(k);
        ed.keys.Push(Char(' ')); // closes the notice
        EXPECT_THROW(EditScreen(ed.program), ScriptEnd);
        EXPECT_NE(notice.find("Cannot write T.FLD: Bad file descriptor"), std::string::npos);
        // All or nothing: the key's record write failed, so the design is as before it.
        EXPECT_EQ(ed.Line(1), " \xDB\xDB" + std::string(77, ' '));
        // The status line is in place again, so the space closed the notice and the editor was
        // back at waiting for a key.
        EXPECT_EQ(Text(ed.screen, 25, 1, 11), " ESC = cmds");
    }
}

TEST(EditScreen, DrawModeStatusAndRestrictedArrows)
{
    Editor ed;
    // The figure is made pending directly, so no question has to be answered and no anchor is set.
    // Down and x are then ignored while Right still moves, from column 1 to 2.
    ed.keys.on_read = [&](const Screen&) {
        if (ed.keys.reads == 0) {
            ed.program.editor.drawing.Add(FigureKind::HorizontalLine);
        }
    };
    ed.Run({kDown, kRight, Char('x')});
    EXPECT_EQ(ed.e().row, 1);
    EXPECT_EQ(ed.e().col, 2);
    EXPECT_EQ(ed.Line(1), std::string(80, ' '));
    EXPECT_EQ(Text(ed.screen, 25, 1, 40), " ESC = cmds Ins=Off  Draw      Horz Line");
}

// Home, End, PgUp, PgDn and Ctrl with Left or Right on a small design: words are runs of
// non-blank cells, and a placeholder is a word of its own even where text or another
// placeholder touches it. While a line is drawn the cursor keeps to the line.
TEST(EditScreen, MovingKeysReachLineEndsPagesAndWords)
{
    enum class Drawing { No, Horizontal, Vertical };
    struct Case {
        const char* name;
        int row, col;
        std::vector<Key> keys;
        int want_row, want_col;
        Drawing drawing = Drawing::No;
    };
    // Three Ctrl-Lefts from column 18 stop at 15, 13 and 8, the colon and the starts of the two
    // placeholders. With a horizontal line pending, Home, Ctrl-Right and End go from column 5 to
    // 1, 3 and 22; with a vertical one the first three keys are ignored and PgDn goes to row 24.
    const std::vector<Case> cases = {
        {"home", 3, 17, {kHome}, 3, 1},
        {"end after the last non-blank cell", 3, 1, {kEnd}, 3, 22},
        {"end of a full row is column 80", 5, 1, {kEnd}, 5, 80},
        {"end of a blank row is column 1", 4, 40, {kEnd}, 4, 1},
        {"pgup keeps the column", 5, 30, {kPgUp}, 1, 30},
        {"pgdn to row 24", 3, 30, {kPgDn}, 24, 30},
        {"pgdn from row 25", 25, 4, {kPgDn}, 24, 4},
        {"ctrl-right to text", 3, 1, {kCtrlRight}, 3, 3},
        {"ctrl-right from text to a touching placeholder", 3, 3, {kCtrlRight}, 3, 8},
        {"ctrl-right from a placeholder to the next", 3, 9, {kCtrlRight}, 3, 13},
        {"ctrl-right from a placeholder to touching text", 3, 13, {kCtrlRight}, 3, 15},
        {"ctrl-right over blank rows", 3, 18, {kCtrlRight}, 5, 77},
        {"ctrl-right after the last word stays", 5, 78, {kCtrlRight}, 5, 78},
        {"ctrl-left inside a word to its start", 3, 20, {kCtrlLeft}, 3, 18},
        {"ctrl-left over the words of a row", 3, 18, {kCtrlLeft, kCtrlLeft, kCtrlLeft}, 3, 8},
        {"ctrl-left over blank rows", 5, 77, {kCtrlLeft}, 3, 18},
        {"ctrl-left before the first word stays", 3, 2, {kCtrlLeft}, 3, 2},
        {"horizontal line: along the row",
         3,
         5,
         {kHome, kCtrlRight, kEnd},
         3,
         22,
         Drawing::Horizontal},
        {"horizontal line: no page keys", 3, 5, {kPgUp, kPgDn}, 3, 5, Drawing::Horizontal},
        {"horizontal line: words of its row only", 3, 18, {kCtrlRight}, 3, 18, Drawing::Horizontal},
        {"vertical line: page keys only",
         3,
         5,
         {kHome, kEnd, kCtrlRight, kPgDn},
         24,
         5,
         Drawing::Vertical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor ed;
        ed.keys.on_read = [&](const Screen&) {
            if (ed.keys.reads != 0)
                return;
            Design& d = ed.program.design;
            // Row 3 then holds Name: in columns 3 to 7, field 7 in 8 to 12, field 8 in 13 and 14,
            // a colon in 15 and word in 18 to 21, so End stops at 22.
            d.Write(3, 3, "Name:" + test::Blocks(7) + ":  word");
            for (int col = 8; col <= 14; ++col)
                d.Map().At(3, col) = col <= 12 ? 7 : 8; // two placeholders side by side
            // The word fills columns 77 to 80, so there is no cell after it and End stays on
            // column 80.
            d.Write(5, 77, "last");
            ed.program.editor.row = c.row;
            ed.program.editor.col = c.col;
            if (c.drawing == Drawing::Horizontal)
                ed.program.editor.drawing.Add(FigureKind::HorizontalLine);
            if (c.drawing == Drawing::Vertical)
                ed.program.editor.drawing.Add(FigureKind::VerticalLine);
        };
        for (Key k : c.keys)
            ed.keys.Push(k);
        EXPECT_THROW(EditScreen(ed.program), ScriptEnd);
        EXPECT_EQ(ed.e().row, c.want_row);
        EXPECT_EQ(ed.e().col, c.want_col);
        EXPECT_EQ(ed.screen.cursor.row, c.want_row);
        EXPECT_EQ(ed.screen.cursor.col, c.want_col);
        const std::string row = std::to_string(c.want_row), col = std::to_string(c.want_col);
        EXPECT_EQ(Text(ed.screen, 25, 58, 20), "Row = " + row + std::string(5 - row.size(), ' ') +
                                                   "Col = " + col +
                                                   std::string(3 - col.size(), ' '));
    }
}

TEST(ClearDesign, BlanksLinesAndMapButNotTheScreen)
{
    Harness h;
    h.program.design.SetLine(3, "abc");
    // One map entry lies inside the design and one in row 0: clearing has to reach the first and
    // leave the second at 5.
    h.program.design.Map().At(3, 3) = 5;
    h.program.design.Map().At(0, 3) = 5;
    h.screen.At(3, 1).ch = 'q';
    ClearDesign(h.program);
    EXPECT_EQ(h.program.design.Line(3), std::string(80, ' '));
    EXPECT_EQ(h.program.design.FieldAt(3, 3), 0);
    EXPECT_EQ(h.program.design.FieldAt(0, 3), 5);
    // The old character stays on the screen, so a caller that wants a blank surface has to paint
    // it itself.
    EXPECT_EQ(h.screen.At(3, 1).ch, 'q');
}

} // namespace
} // namespace zorbix
