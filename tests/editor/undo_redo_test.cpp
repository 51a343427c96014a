// Undo and redo through the real editor loop: what the screen shows, the field map, and the
// bytes of the field file and the screen files, before and after each change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/edit_screen.h"
#include "editor/history.h"
#include "editor/program_database.h"
#include "editor/undo_redo.h"
#include "platform/files.h"
#include "recfield/recfield_lib.h"
#include "support/field_definition.h"
#include "support/harness.h"
#include "support/scripted_keyboard.h"

namespace zorbix {
namespace {

using test::Field;
using test::ReadFile;
using test::SameCells;
using test::ScreenDump;

constexpr char kBlock = '\xDB';

// Records 1 PRICE (7 wide), 2 NAME (10), 3 CODE (5); the field list shows CODE, NAME, PRICE.
const std::vector<FieldDefinition> kFields = {Field("PRICE", "9999.99"),
                                              Field("NAME", "##########"), Field("CODE", "#####")};

struct Moment {
    Screen screen;
    FieldMap map;
    std::string fld, scr;
    int row = 0, col = 0;
};

// The database ABC open as start-up leaves it; the editor is run over a script and the
// moments named by the indexes of their keys are kept (the last one when the keys run out).
struct UndoEditor : test::Harness {
    UndoEditor()
    {
        CreateDatabase("ABC", kFields);
        OpenDatabase("ABC");
    }

    // A design with text, a box corner and two placed fields, NAME at (3, 8) and PRICE at
    // (5, 20), their records agreeing; CODE has no place.
    void Seed()
    {
        Place(2, 3, 8);
        Place(1, 5, 20);
        auto put = [&](int row, int col, const std::string& text) {
            program.design.Write(row, col, text);
        };
        put(1, 1, "Top line");
        put(3, 2, "Name:");
        put(3, 8, std::string(10, kBlock));
        put(5, 1, "Hello world");
        put(5, 20, std::string(7, kBlock));
        put(6, 1, "AB line");
        put(10, 4, "\xDA\xC4\xBF");
        ReloadFieldTable(program);
        for (int row = 1; row <= 24; ++row) // row 25 shows the status line already
            RedrawLine(program, row);
    }
    void Place(int n, int row, int col)
    {
        FieldRecord record(program.files.database.Read(n));
        record.SetPosition(row, col);
        program.files.database.Write(n, record.Bytes());
    }

    Moment Now() const
    {
        return {screen,
                program.design.Map(),
                ReadFile("ABC.FLD"),
                ReadFile("ABC.SCR"),
                program.editor.row,
                program.editor.col};
    }

    void Run(const std::vector<Key>& script, const std::vector<size_t>& at)
    {
        for (Key k : script)
            keys.Push(k);
        size_t reads = 0;
        keys.on_read = [&, this](const Screen&) {
            if (reads == 0)
                Seed();
            for (size_t n : at)
                if (n == reads)
                    kept.push_back(Now());
            ++reads;
        };
        EXPECT_THROW(EditScreen(program), ScriptEnd);
        kept.push_back(Now());
    }

    // The field map that the field records give, as a reload after any sequence makes it.
    FieldMap MapFromRecords() const
    {
        FieldTable table;
        FieldMap map;
        LoadFieldTable(program.files.database, table, map);
        return map;
    }

    std::vector<Moment> kept;
};

bool SameMap(const FieldMap& a, const FieldMap& b, int first_row = 0, int last_row = 26)
{
    for (int row = first_row; row <= last_row; ++row)
        for (int col = 0; col < FieldMap::kCols; ++col)
            if (a.At(row, col) != b.At(row, col))
                return false;
    return true;
}

// With `cursor`, also the cursor and the status line that shows it.
void ExpectSame(const Moment& expected, const Moment& actual, const char* what, bool cursor = true)
{
    SCOPED_TRACE(what);
    Screen a = expected.screen, b = actual.screen;
    if (!cursor) {
        for (int col = 1; col <= 80; ++col)
            a.At(25, col) = b.At(25, col);
        a.cursor = b.cursor;
    }
    EXPECT_TRUE(SameCells(a, b));
    EXPECT_TRUE(SameMap(expected.map, actual.map));
    EXPECT_EQ(expected.fld, actual.fld);
    EXPECT_EQ(expected.scr, actual.scr);
    if (cursor) {
        EXPECT_EQ(expected.row, actual.row);
        EXPECT_EQ(expected.col, actual.col);
    }
}

std::vector<Key> Keys(std::initializer_list<std::vector<Key>> parts)
{
    std::vector<Key> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<Key> Repeat(Key key, int n) { return std::vector<Key>(static_cast<size_t>(n), key); }

std::vector<Key> Typed(const std::string& text)
{
    std::vector<Key> keys;
    for (char ch : text)
        keys.push_back(Char(static_cast<uint8_t>(ch)));
    return keys;
}

// Moves from (1, 1) to (row, col).
std::vector<Key> To(int row, int col)
{
    return Keys({Repeat(kDown, row - 1), Repeat(kRight, col - 1)});
}

std::vector<Key> Menu(char group, char command) { return {kF1, Char(group), Char(command)}; }

TEST(Undo, EveryKindOfChangeComesBackAndGoesAgain)
{
    struct Case {
        const char* name;
        std::vector<Key> moves;   // to where the change is made; not part of it
        std::vector<Key> change;  // the keys of one step
        bool map_follows_records; // after the change, as a reload would make the map
        // Drawing: the step is Enter's, so undo puts the cursor where Enter was pressed.
        bool cursor_at_start = true;
    };
    const std::vector<Case> cases = {
        {"typing in overwrite mode, one step", To(6, 2), Typed("xyz"), true},
        {"typing in insert mode moves a placeholder", Keys({To(5, 3), {kIns}}), Typed("Q"), true},
        {"Del pulls a placeholder left", To(5, 3), {kDel}, true},
        {"Ctrl-Backspace", To(6, 1), {kCtrlBackspace}, true},
        {"Backspace", To(6, 2), {kBackspace}, true},
        {"F9 types the selected character", To(6, 1), {kF9}, true},
        {"F8 and a choice", To(6, 4), {kF8, kEnter}, true},
        {"copy of above line", To(4, 9), Menu('2', '1'), true},
        {"center line", To(6, 9), Menu('2', '2'), true},
        {"insert blank line moves fields down", To(2, 1), Menu('2', '3'), true},
        {"delete line moves fields up", To(1, 1), Menu('2', '4'), true},
        {"insert column", To(1, 2), Menu('2', '5'), true},
        {"delete column", To(1, 1), Menu('2', '6'), true},
        {"find and replace",
         {},
         Keys({Menu('2', '7'), Typed("Hello"), {kEnter}, Typed("Bye"), {kEnter}}),
         true},
        {"clear", To(7, 7), Menu('2', '8'), false},
        {"box", To(12, 10),
         Keys({Menu('3', '1'), {Char('Y')}, Repeat(kRight, 5), Repeat(kDown, 3), {kEnter, kEnter}}),
         true, false},
        {"vertical line", To(12, 10),
         Keys({Menu('3', '2'), {Char('Y')}, Repeat(kDown, 4), {kEnter, kEnter}}), true, false},
        {"horizontal line", To(12, 10),
         Keys({Menu('3', '3'), {Char('Y')}, Repeat(kRight, 6), {kEnter, kEnter}}), true, false},
        {"F2 places a field", To(20, 5), {kF2, kEnter, kEnter}, true},
        {"F2 over another field", To(3, 10), {kF2, kEnter, kEnter, kEnter}, true}, // notice
        {"F4 takes a field off", To(3, 8), {kF4}, true},
        {"default screen", {}, Menu('1', '5'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoEditor ed;
        const size_t before = c.moves.size(), after = before + c.change.size();
        ed.Run(Keys({c.moves, c.change, {kCtrlZ, kCtrlY}}), {before, after, after + 1});
        ASSERT_EQ(ed.kept.size(), 4u);
        const Moment &was = ed.kept[0], &changed = ed.kept[1], &undone = ed.kept[2],
                     &redone = ed.kept[3];
        EXPECT_FALSE(SameCells(was.screen, changed.screen)) << "the change shows";
        ExpectSame(was, undone, "undo gives the design before", c.cursor_at_start);
        ExpectSame(changed, redone, "redo gives the design after");
        EXPECT_EQ(redone.scr, changed.scr) << "undo leaves screen files alone";
        EXPECT_EQ(ed.screen.bells, 0);
        if (c.map_follows_records) {
            EXPECT_TRUE(SameMap(ed.MapFromRecords(), ed.program.design.Map(), 1, 25));
        }
        // And a last undo: the records and the map agree again as they did before.
        UndoEditor again;
        again.Run(Keys({c.moves, c.change, {kCtrlZ, kCtrlY, kCtrlZ}}), {before});
        ExpectSame(again.kept[0], again.kept[1], "undo after redo", c.cursor_at_start);
        EXPECT_TRUE(SameMap(again.MapFromRecords(), again.program.design.Map(), 1, 25));
    }
}

// Default Screen saves ABC.SCR: Ctrl-Z gives the file back byte for byte as it was (a record
// past 26 included), or removes it when there was none, and Ctrl-Y writes it again.
TEST(Undo, DefaultScreenGivesTheScreenFileBackAndWritesItAgain)
{
    const std::string old_file = std::string(2080, 'o') + "record 27 and more\x1A";
    for (const std::string& old : {std::string(), old_file}) {
        SCOPED_TRACE(old.empty() ? "no screen file before" : "an old screen file");
        UndoEditor ed;
        if (!old.empty())
            test::WriteFile("ABC.SCR", old);
        const std::vector<Key> change = Menu('1', '5');
        ed.Run(Keys({change, {kCtrlZ, kCtrlY, kCtrlZ}}), {0, 3, 4, 5});
        ASSERT_EQ(ed.kept.size(), 5u);
        const Moment &was = ed.kept[0], &changed = ed.kept[1], &undone = ed.kept[2],
                     &redone = ed.kept[3], &again = ed.kept[4];
        ASSERT_EQ(changed.scr.size(), std::max<size_t>(2000, old.size()));
        EXPECT_EQ(changed.scr.substr(2000), old.size() > 2000 ? old.substr(2000) : "");
        EXPECT_NE(changed.scr.substr(0, 2000), old.substr(0, 2000));
        ExpectSame(was, undone, "undo");
        EXPECT_EQ(FileExists("ABC.SCR"), !old.empty());
        EXPECT_EQ(undone.scr, old);
        ExpectSame(changed, redone, "redo");
        ExpectSame(was, again, "undo after redo");
        EXPECT_FALSE(FileExists("ABC.jnl"));
        EXPECT_EQ(ed.screen.bells, 0);
    }
}

TEST(Undo, PlacingAFieldAndUndoingLeavesItUnplacedInItsRecord)
{
    UndoEditor ed;
    ed.Run(Keys({To(20, 5), {kF2, kEnter, kEnter}, {kCtrlZ}}), {});
    const FieldRecord code(ed.program.files.database.Read(3));
    EXPECT_EQ(code.Get(kRowPos), "0 ");
    EXPECT_EQ(code.Get(kColPos), "0 ");
    EXPECT_EQ(ed.program.design.Line(20), std::string(80, ' '));
    EXPECT_EQ(ed.program.design.Map().At(20, 5), 0);
}

TEST(Undo, AFailedRecordWriteSaysWhyAndKeepsTheStep)
{
    UndoEditor ed;
    const std::vector<Key> place = Keys({To(20, 5), {kF2, kEnter, kEnter}});
    const size_t undo = place.size();
    Screen told;
    std::string record_when_told;
    std::string line_when_told;
    for (Key k : Keys({place, {kCtrlZ, Char('x'), kCtrlZ}}))
        ed.keys.Push(k);
    size_t reads = 0;
    ed.keys.on_read = [&](const Screen& s) {
        if (reads == 0)
            ed.Seed();
        if (reads == undo) // the field file can no longer be written
            ed.program.files.database =
                RecordFile::Open("ABC.FLD", kFieldRecordLength, RecordFile::Mode::ReadOnly);
        if (reads == undo + 1) {
            told = s;
            record_when_told = ed.program.files.database.Read(3);
            line_when_told = std::string(ed.program.design.Line(20));
            ed.program.files.database =
                RecordFile::Open("ABC.FLD", kFieldRecordLength, RecordFile::Mode::ReadWrite);
        }
        ++reads;
    };
    EXPECT_THROW(EditScreen(ed.program), ScriptEnd);
    EXPECT_NE(ScreenDump(told).find("Cannot write"), std::string::npos) << ScreenDump(told);
    EXPECT_EQ(FieldRecord(record_when_told).Get(kRowPos), "20");
    EXPECT_EQ(line_when_told.substr(4, 6), std::string(5, kBlock) + " ");
    // Tried again once the file can be written: the placement is undone after all.
    EXPECT_EQ(FieldRecord(ed.program.files.database.Read(3)).Get(kRowPos), "0 ");
    EXPECT_EQ(ed.program.design.Line(20), std::string(80, ' '));
    EXPECT_EQ(ed.screen.bells, 0);
}

TEST(Undo, TypingOnOneRowIsOneStepUntilAnotherKey)
{
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::string line1, line2; // rows 1 and 2 once the keys are done
    };
    const std::string blank(80, ' ');
    auto line = [&](const std::string& start) { return start + blank.substr(start.size()); };
    const std::vector<Case> cases = {
        {"one run of typing", Keys({Typed("abc"), {kCtrlZ}}), blank, blank},
        {"a move ends the step", Keys({Typed("abc"), {kRight}, Typed("de"), {kCtrlZ}}), line("abc"),
         blank},
        {"two undos for two steps", Keys({Typed("abc"), {kRight}, Typed("de"), {kCtrlZ, kCtrlZ}}),
         blank, blank},
        {"a new row is a new step", Keys({Typed("ab"), {kEnter}, Typed("cd"), {kCtrlZ}}),
         line("ab"), blank},
        {"Ins between ends the step", Keys({Typed("ab"), {kIns}, Typed("cd"), {kCtrlZ}}),
         line("ab"), blank},
        {"Backspace is a step of its own", Keys({Typed("ab"), {kBackspace, kBackspace, kCtrlZ}}),
         line("ab"), blank},
        {"redo brings the whole run back", Keys({Typed("abc"), {kCtrlZ, kCtrlY}}), line("abc"),
         blank},
        {"typing after an undo starts anew", Keys({Typed("ab"), {kCtrlZ}, Typed("x"), {kCtrlZ}}),
         blank, blank},
        {"typing over the width wraps on the same row and stays one step",
         Keys({Repeat(kRight, 78), Typed("abcd"), {kCtrlZ}}), blank, blank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        for (Key k : c.keys)
            h.keys.Push(k);
        EXPECT_THROW(EditScreen(h.program), ScriptEnd);
        EXPECT_EQ(h.program.design.Line(1), c.line1);
        EXPECT_EQ(h.program.design.Line(2), c.line2);
        EXPECT_EQ(h.screen.bells, 0);
    }
}

TEST(Undo, NothingToUndoOrRedoRingsTheBellOnly)
{
    struct Case {
        const char* name;
        std::vector<Key> keys;
        int bells;
        std::string line1;
    };
    const std::string blank(80, ' ');
    const std::vector<Case> cases = {
        {"undo at the start", {kCtrlZ}, 1, blank},
        {"redo at the start", {kCtrlY}, 1, blank},
        {"redo with nothing undone", Keys({Typed("a"), {kCtrlY}}), 1, "a" + blank.substr(1)},
        {"a change after an undo drops the redo",
         Keys({Typed("a"), {kRight, kCtrlZ}, Typed("b"), {kCtrlY}}), 1, "b" + blank.substr(1)},
        {"undo past the first step", Keys({Typed("a"), {kCtrlZ, kCtrlZ}}), 1, blank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        for (Key k : c.keys)
            h.keys.Push(k);
        Screen shown;
        h.keys.on_read = [&](const Screen& s) { shown = s; };
        EXPECT_THROW(EditScreen(h.program), ScriptEnd);
        EXPECT_EQ(h.screen.bells, c.bells);
        EXPECT_EQ(h.program.design.Line(1), c.line1);
        EXPECT_EQ(test::Text(shown, 25, 1, 20), " ESC = cmds Ins=Off ");
    }
}

TEST(Undo, AThousandStepsAreKeptAndTheOldestGoFirst)
{
    test::Harness h;
    // 1005 steps: a letter typed over the one before in the same cell, divided by a move.
    const int steps = static_cast<int>(History::kMaxSteps) + 5;
    for (int i = 0; i < steps; ++i) {
        h.keys.Push(Char(static_cast<uint8_t>('a' + i % 26)));
        h.keys.Push(kLeft);
    }
    for (int i = 0; i < steps; ++i)
        h.keys.Push(kCtrlZ);
    EXPECT_THROW(EditScreen(h.program), ScriptEnd);
    EXPECT_EQ(h.screen.bells, 5);              // the five oldest steps are gone
    EXPECT_EQ(h.program.design.At(1, 1), 'e'); // what the fifth step typed
    EXPECT_EQ(h.program.changes.history.RedoSteps(), History::kMaxSteps);
}

TEST(Undo, ALoadOfTheSameDatabaseIsOneStepBack)
{
    UndoEditor ed;
    // Type, save as ABC, type again, load ABC.SCR: Ctrl-Z gives back the design before.
    ed.Run(Keys({Typed("ab"),
                 Menu('1', '2'),
                 {kEnter},
                 Typed("cd"),
                 Menu('1', '1'),
                 {kEnter},
                 {kCtrlZ}}),
           {});
    EXPECT_EQ(ed.screen.bells, 0);
    EXPECT_EQ(ed.program.design.Line(1).substr(0, 10), "abcdline  ");
}

TEST(Undo, ChangeProgranStartsANewHistory)
{
    UndoEditor ed;
    for (Key k : Keys({Typed("ab"), Menu('1', '3')}))
        ed.keys.Push(k);
    EditScreen(ed.program); // returns for Change Progran
    EXPECT_EQ(ed.program.changes.history.UndoSteps(), 1u);
    ed.keys.Push(kCtrlZ);
    EXPECT_THROW(EditScreen(ed.program), ScriptEnd);
    EXPECT_EQ(ed.screen.bells, 1);
    EXPECT_EQ(ed.program.design.Line(1), std::string(80, ' '));
}

TEST(Undo, UndoNeverWritesAScreenFileThatSaveWrote)
{
    UndoEditor ed;
    ed.Run(Keys({Typed("ab"), Menu('1', '2'), {kEnter}}), {});
    const std::string saved = ReadFile("ABC.SCR");
    ASSERT_EQ(saved.size(), 2080u);
    UndoEditor again;
    again.Run(Keys({Typed("ab"), Menu('1', '2'), {kEnter}, {kCtrlZ, kCtrlY, kCtrlZ}}), {});
    EXPECT_EQ(ReadFile("ABC.SCR"), saved);
    EXPECT_EQ(again.program.design.Line(1).substr(0, 10), "Top line  ") << ScreenDump(again.screen);
}

} // namespace
} // namespace zorbix
