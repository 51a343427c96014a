// Field records written as one change, and never over another program's change: a record
// whose status, format or place is found other than this program last read it is not
// written, nor anything else of the change; the field table and the map are read again and
// a notice says why.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/edit_screen.h"
#include "editor/field_positions.h"
#include "editor/program_database.h"
#include "platform/files.h"
#include "recfield/recfield_lib.h"
#include "support/field_definition.h"
#include "support/harness.h"
#include "support/screen_text.h"

namespace zorbix {
namespace {

using test::ReadFile;
using test::RowOf;

constexpr char kBlock = '\xDB';
const std::string kNotice = "Another program changed ABC.FLD";

// Records 1 NAME (10 wide) at 3, 8 and 2 CITY (5) at 5, 20, as the design shows them; 3 CODE
// has no place. The editor runs over a script; `other` runs before the key read `at`.
struct TwoPrograms : test::Harness {
    TwoPrograms()
    {
        FieldDefinition name = test::Field("NAME", "##########"), city = test::Field("CITY", "#####");
        name.row = 3, name.col = 8, city.row = 5, city.col = 20;
        CreateDatabase("ABC", {name, city, test::Field("CODE", "###")});
        program.files.indexes.IndexOpen(1, "ABC.FLD");
        program.files.indexes.IndexOpen(2, "ABC.FLD");
        program.database_name = "ABC.FLD";
        program.base_name = "ABC";
        OpenProgramDatabase(program);
    }
    void Seed()
    {
        program.design.Write(3, 8, std::string(10, kBlock));
        program.design.Write(5, 20, std::string(5, kBlock));
        ReloadFieldTable(program);
        RedrawDesign(program);
    }
    void Run(const std::vector<Key>& script, size_t at, const std::function<void()>& other)
    {
        for (Key k : script)
            keys.Push(k);
        size_t reads = 0;
        keys.on_read = [&, this](const Screen& s) {
            shown.push_back(s);
            if (reads == 0)
                Seed();
            if (reads == at) {
                other();
                after_other = ReadFile("ABC.FLD");
            }
            ++reads;
        };
        EXPECT_THROW(EditScreen(program), ScriptEnd);
    }
    bool Told() const
    {
        for (const Screen& s : shown)
            if (RowOf(s, kNotice) != 0)
                return true;
        return false;
    }
    std::string Place(int n) const
    {
        return FieldRecord(program.files.database.Read(n)).Get(kRowPos) +
               FieldRecord(program.files.database.Read(n)).Get(kColPos);
    }
    std::string after_other;
};

// Another program writes record n's place directly, as a second ZORBIX does.
void Move(int n, int row, int col)
{
    RecordFile file = RecordFile::Open("ABC.FLD", kFieldRecordLength, RecordFile::Mode::ReadWrite);
    FieldRecord record(file.Read(n));
    record.SetPosition(row, col);
    file.Write(n, record.Bytes());
}

std::vector<Key> To(int row, int col)
{
    std::vector<Key> keys(static_cast<size_t>(row - 1), kDown);
    keys.insert(keys.end(), static_cast<size_t>(col - 1), kRight);
    return keys;
}

std::vector<Key> Then(std::vector<Key> keys, std::initializer_list<Key> more)
{
    keys.insert(keys.end(), more);
    return keys;
}

TEST(ChangedElsewhere, AWriteOverAnotherProgramsChangeIsRefusedAndTheFieldsAreReadAgain)
{
    FieldChange wider;
    wider.format = "############";
    wider.length = 12;
    wider.force = true;
    FieldChange comment;
    comment.comment = "the customer";
    struct Case {
        const char* what;
        std::function<void()> other;
        bool refused;
        int name_after; // the field the map has at row 3, column 8 after the key
    };
    const Case cases[] = {
        {"another ZORBIX moved NAME", [] { Move(1, 6, 20); }, true, 0},
        {"recfield delete NAME", [] { DeleteField("ABC.FLD", "NAME"); }, true, 0},
        {"recfield change NAME's format", [&] { ChangeField("ABC.FLD", "NAME", wider); }, true, 1},
        {"recfield change NAME's comment", [&] { ChangeField("ABC.FLD", "NAME", comment); },
         false, 0},
        {"recfield add of another field",
         [] {
             FieldDefinition zip = test::Field("ZIP", "#####");
             AddField("ABC.FLD", zip);
         },
         false, 0},
        {"CITY moved, not NAME", [] { Move(2, 9, 9); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoPrograms t;
        const std::vector<Key> keys = Then(To(3, 8), {kF4});
        t.Run(Then(keys, {Char(' ')}), keys.size() - 1, c.other);
        EXPECT_EQ(t.Told(), c.refused);
        if (c.refused) {
            EXPECT_EQ(ReadFile("ABC.FLD"), t.after_other) << "nothing written";
            EXPECT_EQ(t.program.design.Line(3).substr(7, 10), std::string(10, kBlock));
            EXPECT_FALSE(FileExists("ABC.jnl"));
        } else {
            EXPECT_EQ(t.Place(1), "0 0 ");
        }
        EXPECT_EQ(t.program.design.FieldAt(3, 8), c.name_after);
        if (c.refused) { // the map was read again: it follows the records as they are now
            FieldTable table;
            FieldMap map;
            LoadFieldTable(t.program.files.database, table, map);
            EXPECT_TRUE(map == t.program.design.Map());
        }
    }
}

// A change of several records is refused whole: Insert Line above both fields would move
// NAME and CITY, and another program moved CITY; NAME stays too.
TEST(ChangedElsewhere, ACommandOfSeveralWritesWritesNone)
{
    TwoPrograms t;
    const std::vector<Key> keys = {kF1, Char('2'), Char('3')}; // Insert Blank Line at row 1
    t.Run(Then(keys, {Char(' ')}), 0, [] { Move(2, 9, 9); });
    EXPECT_TRUE(t.Told());
    EXPECT_EQ(ReadFile("ABC.FLD"), t.after_other);
    EXPECT_EQ(t.Place(1), "3 8 ");
    EXPECT_EQ(t.Place(2), "9 9 ");
    EXPECT_EQ(t.program.design.Line(3).substr(7, 10), std::string(10, kBlock)); // not moved
}

// Undo writes records too: a place undone after another program moved the field is not
// written back over it; the step stays.
TEST(ChangedElsewhere, UndoDoesNotWriteOverIt)
{
    TwoPrograms t;
    const std::vector<Key> keys = Then(To(3, 8), {kF4, kCtrlZ});
    t.Run(Then(keys, {Char(' ')}), keys.size() - 1, [] { Move(1, 12, 1); });
    EXPECT_TRUE(t.Told());
    EXPECT_EQ(t.Place(1), "121 ");
    EXPECT_EQ(ReadFile("ABC.FLD"), t.after_other);
    EXPECT_EQ(t.program.changes.history.UndoSteps(), 1u);
}

// What this program wrote itself is what it knows: a second write of the same record,
// in the same change or a later one, goes through.
TEST(ChangedElsewhere, OwnWritesAreNoOtherProgramsChange)
{
    TwoPrograms t;
    const std::vector<Key> keys =
        Then(To(3, 8), {kF4, kCtrlZ, kCtrlY, kCtrlZ, kF1, Char('2'), Char('3')});
    t.Run(keys, 1000, [] {});
    EXPECT_FALSE(t.Told());
    EXPECT_EQ(t.Place(1), "4 8 ");
    EXPECT_EQ(t.Place(2), "6 20");
}

} // namespace
} // namespace zorbix
