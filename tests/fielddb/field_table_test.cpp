#include "fielddb/field_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::TempDir;

// Positions are passed as text, so a test can store blanks, padding or negative numbers just as a
// file might hold them.
FieldRecord Field(const std::string& name, const std::string& format, const std::string& row,
                  const std::string& col, char status = 'U')
{
    FieldRecord r;
    r.Set(kStatus, std::string(1, status));
    r.Set(kFieldName, name);
    r.Set(kFieldFormat, format);
    r.Set(kRowPos, row);
    r.Set(kColPos, col);
    r.Set(kComment, "comment");
    return r;
}

// `dir` must stay the first member: the file is created by bare name once the directory exists,
// and is destroyed before it.
struct Db {
    TempDir dir;
    RecordFile file = RecordFile::Open("T.FLD", kFieldRecordLength, RecordFile::Mode::Create);
    FieldTable table;
    FieldMap map;
    void Put(int n, const FieldRecord& r) { file.Write(n, r.Bytes()); }
    void Load() { LoadFieldTable(file, table, map); }
    // Counts the whole map, row 0 and column 0 included, so a mark in an unexpected place changes
    // the total.
    int MarkedCells() const
    {
        int marked = 0;
        for (int row = 0; row < FieldMap::kRows; ++row)
            for (int col = 0; col < FieldMap::kCols; ++col)
                marked += map.At(row, col) != 0;
        return marked;
    }
};

TEST(DecimalValue, SkipsBlanks)
{
    struct Case {
        const char* text;
        int value;
    };
    // Blanks are skipped wherever they stand, so "1 2" reads as 12, and reading stops at the first
    // other character, so "7x" is 7. The last text ends at its first NUL and is the same as an
    // empty one.
    const Case cases[] = {{"5 ", 5}, {" 5", 5},   {"05", 5},  {"  ", 0}, {"12", 12},
                          {"", 0},   {"1 2", 12}, {"-3", -3}, {"7x", 7}, {"\0\0", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DecimalValue(c.text), c.value) << c.text;
    EXPECT_EQ(DecimalText(5, 2), "5 ");
    EXPECT_EQ(DecimalText(20, 2), "20");
}

TEST(LoadFieldTable, EmptyFileLeavesTableAndClearsMap)
{
    Db db;
    // Old data in both places: the load must clear the map cell but leave the entry alone.
    db.table.entries[3] = Field("OLD", "999", "1", "1");
    db.map.At(7, 7) = 9;
    db.Load();
    EXPECT_EQ(db.table.field_count, 0);
    EXPECT_EQ(db.MarkedCells(), 0);
    EXPECT_EQ(db.table.entries[3].Name().substr(0, 3), "OLD");
}

TEST(LoadFieldTable, RecordsInUseFillTheirEntries)
{
    Db db;
    db.Put(1, Field("A", "999-99-9999", "5 ", "10"));
    // Status D means not in use: the load must leave table entry 2 and the cells from row 6,
    // column 1 as they were.
    db.Put(2, Field("B", "XX", "6", "1", 'D'));
    db.Put(3, Field("C", "  999-99-9999  ", "5 ", "30"));
    db.Put(4, Field("D", "@@@", "0 ", "0 "));
    db.table.entries[2] = Field("KEEP", "", "", "");
    db.Load();
    // Counts the records in use, not the highest record number, which is 4.
    EXPECT_EQ(db.table.field_count, 3);
    EXPECT_EQ(db.table.entries[2].Name().substr(0, 4), "KEEP");
    EXPECT_EQ(db.table.entries[3].RecordNumber(), 3);
    EXPECT_EQ(db.table.entries[3].Get(kComment).substr(0, 7), "comment");
    EXPECT_EQ(db.table.entries[3].Get(kReserved), std::string(14, '\0'));
    // The format has 11 characters, so from column 10 it covers columns 10 to 20.
    for (int col = 10; col <= 20; ++col)
        EXPECT_EQ(db.map.At(5, col), 1) << col;
    EXPECT_EQ(db.map.At(5, 21), 0);
    for (int col = 30; col <= 40; ++col) // stripped width, from Col Pos
        EXPECT_EQ(db.map.At(5, col), 3) << col;
    EXPECT_EQ(db.map.At(6, 1), 0);
    EXPECT_EQ(db.map.At(0, 0), 4); // no place: row 0
    EXPECT_EQ(db.map.At(0, 2), 4);
    // Eleven cells each for A and C and three for D; the unused B adds none.
    EXPECT_EQ(db.MarkedCells(), 11 + 11 + 3);
}

TEST(LoadFieldTable, PartialTailIsIgnoredAndHigherRecordWins)
{
    Db db;
    db.Put(1, Field("A", "XXXX", "2", "1"));
    db.Put(2, Field("B", "XX", "2", "3"));
    // The file is closed before its bytes are rewritten, then opened again to load the longer
    // version.
    db.file.Close();
    test::WriteFile("T.FLD", test::ReadFile("T.FLD") + std::string(100, 'U'));
    db.file = RecordFile::Open("T.FLD", kFieldRecordLength, RecordFile::Mode::ReadWrite);
    db.Load();
    EXPECT_EQ(db.table.field_count, 2);
    // A covers columns 1 to 4 and B columns 3 and 4, so the later record takes over the shared
    // cells.
    EXPECT_EQ(db.map.At(2, 2), 1);
    EXPECT_EQ(db.map.At(2, 3), 2);
    EXPECT_EQ(db.map.At(2, 4), 2);
}

TEST(LoadFieldTable, ReloadLeavesNoTraceOfAFieldThatMoved)
{
    Db db;
    db.Put(1, Field("A", "XXX", "25", "1"));
    db.Load();
    EXPECT_EQ(db.map.At(25, 2), 1);
    // Same record number, new row: the load has to clear the map before marking it, or row 25
    // would keep the old cells.
    db.Put(1, Field("A", "XXX", "3", "1"));
    db.Load();
    EXPECT_EQ(db.map.At(25, 2), 0);
    EXPECT_EQ(db.map.At(3, 2), 1);
}

// Positions and record numbers from a damaged or foreign file never reach outside the map
// or the table.
TEST(LoadFieldTable, OutOfRangeStaysInsideMapAndTable)
{
    Db db;
    // Fifty characters from column 75 would run to 124; only columns 75 to 80 are marked.
    db.Put(1, Field("WIDE", std::string(50, '9'), "3", "75"));
    db.Put(2, Field("LOW", "999", "30", "1"));
    db.Put(3, Field("NEG", "999", "-1", "-5"));
    // Writing record 60 leaves a gap after record 3, and the records in it must not count as
    // fields.
    db.Put(60, Field("FAR", "99", "4", "1"));
    db.Load();
    EXPECT_EQ(db.table.field_count, 4);
    EXPECT_EQ(db.map.At(3, 80), 1);
    EXPECT_EQ(db.map.At(3, 81), 0);
    EXPECT_EQ(db.map.At(26, 1), 0);
    EXPECT_EQ(db.map.At(4, 1), 60); // on the map, though not in the table
    // Six cells from WIDE and two from FAR; LOW and NEG lie off the map and mark nothing.
    EXPECT_EQ(db.MarkedCells(), 6 + 2);
}


// Records are read a few hundred at a time: fields on both sides of every read's end are
// found, and a file longer than the capacity is read only up to it.
TEST(LoadFieldTable, ReadsWholeFilesUpToTheCapacity)
{
    Db db;
    const int numbers[] = {1, 485, 486, 487, 972, 973, 20000, 32766};
    for (int i = 0; i < 8; ++i)
        db.Put(numbers[i], Field("N", "X", std::to_string(i + 1), "1"));
    db.Put(32767, Field("PAST", "XXXX", "9", "1")); // the file holds 32767 records: one too many
    db.Load();
    EXPECT_EQ(db.table.field_count, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(db.map.At(i + 1, 1), numbers[i]) << numbers[i];
    EXPECT_EQ(db.map.At(9, 1), 0);
    EXPECT_EQ(db.MarkedCells(), 8);
}

// A load of a file unchanged since the last one may take what that one found; a change
// made at any moment after it, even at once, is found by the next load.
TEST(LoadFieldTable, AChangeAfterALoadIsFound)
{
    Db db;
    db.Put(1, Field("A", "XXX", "3", "1"));
    db.Put(2, Field("B", "XX", "4", "1"));
    for (const bool settled : {false, true}) {
        if (settled)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        db.Load();
        EXPECT_EQ(db.map.At(3, 3), 1);
        db.Put(1, Field("A", "XXX", "5", "1"));    // moved,
        db.Put(2, Field("B", "XX", "4", "1", 'D')); // out of use,
        db.Put(3, Field("C", "X", "6", "1"));      // new
        db.map.At(7, 7) = 9;                       // and the map changed by the editor
        db.Load();
        EXPECT_EQ(db.map.At(3, 3), 0) << settled;
        EXPECT_EQ(db.map.At(5, 3), 1) << settled;
        EXPECT_EQ(db.map.At(4, 1), 0) << settled;
        EXPECT_EQ(db.map.At(6, 1), 3) << settled;
        EXPECT_EQ(db.map.At(7, 7), 0) << settled;
        EXPECT_EQ(db.table.field_count, 2) << settled;
        EXPECT_EQ(db.table.entries[3].Name().substr(0, 1), "C") << settled;
        // Unchanged since: the same again, the map rebuilt and the table refilled.
        if (settled) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            db.Load();
        }
        db.map.At(7, 7) = 9;
        db.table.entries[1] = Field("STALE", "", "", "");
        db.Load();
        EXPECT_EQ(db.map.At(7, 7), 0) << settled;
        EXPECT_EQ(db.map.At(5, 3), 1) << settled;
        EXPECT_EQ(db.table.entries[1].Name().substr(0, 1), "A") << settled;
        EXPECT_EQ(db.table.field_count, 2) << settled;
        db.Put(1, Field("A", "XXX", "3", "1"));
        db.Put(2, Field("B", "XX", "4", "1"));
        db.Put(3, Field("C", "X", "6", "1", 'D'));
    }
}

// Another file in the same table (another database opened) is read, not taken for the last.
TEST(LoadFieldTable, AnotherFileIsRead)
{
    Db db;
    db.Put(1, Field("A", "XXX", "3", "1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    db.Load();
    RecordFile other = RecordFile::Open("U.FLD", kFieldRecordLength, RecordFile::Mode::Create);
    other.Write(1, Field("Z", "X", "8", "1").Bytes());
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    LoadFieldTable(other, db.table, db.map);
    EXPECT_EQ(db.map.At(3, 1), 0);
    EXPECT_EQ(db.map.At(8, 1), 1);
}

} // namespace
} // namespace zorbix
