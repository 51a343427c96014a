/*
 * Table-driven tests for two checks of a screen design against the field records placed on it.
 * Each case builds design lines and numbered records with short helpers, runs the check and
 * compares the findings as text with a full expected list, so a missing, extra or reordered
 * finding fails. CheckDesign gets the lines and records alone and splits its results into problems
 * and notes. CheckFieldPlacement also gets a function that tells which record owns a cell; a case
 * fills it through marks, so the map can be made to disagree with the lines or the records.
 */
#include "formats/screen_check.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "support/placeholder.h"

namespace zorbix {
namespace {

using test::Blocks;

// The format's length is what the checks compare with the run of blocks, so width 5 goes with
// Blocks(5). Width 0 gives an empty format; a negative width would become a huge size in the cast.
NumberedRecord Field(int number, const std::string& name, int width, int row, int col)
{
    FieldRecord record;
    record.Set(kStatus, "U");
    record.Set(kFieldName, name);
    record.Set(kFieldFormat, std::string(static_cast<size_t>(width), '#'));
    record.SetPosition(row, col);
    return {number, record};
}

// "ROW:COL: text" of each problem, for comparing.
std::vector<std::string> Lines(const std::vector<Finding>& findings)
{
    std::vector<std::string> lines;
    for (const Finding& f : findings)
        lines.push_back(std::to_string(f.row) + ":" + std::to_string(f.col) + ": " + f.text);
    return lines;
}

// One case: design text keyed by row, the records, and the problems expected in order. An empty
// problems list means that design and records agree.
struct Pair {
    const char* what;
    std::map<int, std::string> design;
    std::vector<NumberedRecord> fields;
    std::vector<std::string> problems;
};

TEST(CheckDesign, EachDamageAloneAndTogether)
{
    // Columns count from 1. "    Name: " fills 1 to 10, so NAME owns 11 to 15 and ZIP 16 to 18 of
    // one unbroken run of 8 blocks: the records divide it. A run shorter than its format passes
    // when it reaches column 80: 5 blocks from 76 pass for a format of 10, but 5 from 71 end at 75
    // and are reported. NAME on 1 to 5 and ZIP on 4 to 8 share 4 and 5, and the field starting
    // later gets the finding; at equal places it is the higher record number, even when listed
    // first.
    const Pair pairs[] = {
        {"agreeing: text, adjacent placeholders, one ending in column 80",
         {{3, "    Name: " + Blocks(5) + Blocks(3)}, {25, std::string(75, ' ') + Blocks(5)}},
         {Field(1, "NAME", 5, 3, 11), Field(2, "ZIP", 3, 3, 16), Field(3, "LONG", 5, 25, 76)},
         {}},
        {"blocks of no field",
         {{4, "  " + Blocks(3) + " x " + Blocks(1)}},
         {},
         {"4:3: 3 blocks here are no field's placeholder: no field's Row Pos and Col Pos point "
          "at them",
          "4:9: 1 block here is no field's placeholder: no field's Row Pos and Col Pos point at "
          "it"}},
        {"a field pointing at text",
         {{5, "Hello"}},
         {Field(4, "CITY", 4, 5, 2)},
         {"5:2: field CITY (record 4) is placed here, but the design holds no placeholder here"}},
        {"a format grown since it was placed",
         {{6, Blocks(5)}},
         {Field(1, "NAME", 7, 6, 1)},
         {"6:1: the placeholder of field NAME (record 1) is 5 blocks long, its format 7 "
          "characters"}},
        {"a format shrunk since it was placed",
         {{6, Blocks(5)}},
         {Field(1, "NAME", 3, 6, 1)},
         {"6:1: the placeholder of field NAME (record 1) is 5 blocks long, its format 3 "
          "characters"}},
        {"blocks before the field's start",
         {{7, Blocks(6)}},
         {Field(2, "ZIP", 4, 7, 3)},
         {"7:1: 2 blocks here are no field's placeholder: no field's Row Pos and Col Pos point "
          "at them"}},
        {"overlapping placeholders",
         {{8, Blocks(8)}},
         {Field(1, "NAME", 5, 8, 1), Field(2, "ZIP", 5, 8, 4)},
         {"8:4: the placeholder of field ZIP (record 2) overlaps that of field NAME (record 1)"}},
        {"two fields on one place",
         {{8, Blocks(5)}},
         {Field(2, "ZIP", 5, 8, 1), Field(1, "NAME", 5, 8, 1)},
         {"8:1: the placeholder of field ZIP (record 2) overlaps that of field NAME (record 1)"}},
        {"a placeholder cut at column 80, as F2 places it",
         {{9, std::string(75, ' ') + Blocks(5)}},
         {Field(1, "NAME", 10, 9, 76)},
         {}},
        {"a cut placeholder short of column 80",
         {{9, std::string(70, ' ') + Blocks(5)}},
         {Field(1, "NAME", 15, 9, 71)},
         {"9:71: the placeholder of field NAME (record 1) is 5 blocks long, its format 15 "
          "characters"}},
        {"placed outside the design",
         {},
         {Field(1, "NAME", 3, 30, 5), Field(2, "ZIP", 3, 5, 0)},
         {"5:0: field ZIP (record 2) is placed at row 5, column 0, outside the design",
          "30:5: field NAME (record 1) is placed at row 30, column 5, outside the design"}},
        {"all together, in row and column order",
         {{2, "a" + Blocks(2)}, {6, Blocks(5)}, {8, Blocks(8)}},
         {Field(3, "ZIP", 5, 8, 4), Field(1, "NAME", 7, 6, 1), Field(2, "CITY", 5, 8, 1),
          Field(4, "GONE", 4, 3, 9)},
         {"2:2: 2 blocks here are no field's placeholder: no field's Row Pos and Col Pos point "
          "at them",
          "3:9: field GONE (record 4) is placed here, but the design holds no placeholder here",
          "6:1: the placeholder of field NAME (record 1) is 5 blocks long, its format 7 "
          "characters",
          "8:4: the placeholder of field ZIP (record 3) overlaps that of field CITY (record 2)"}},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        DesignLines lines;
        // The row number is the index itself, with nothing subtracted. Rows that a case leaves out
        // keep their initial content.
        for (const auto& [row, text] : p.design)
            lines[static_cast<size_t>(row)] = text;
        const DesignCheck check = CheckDesign(lines, p.fields);
        // The order is part of the result: by row, then by column, even where the case lists its
        // records the other way round.
        EXPECT_EQ(Lines(check.problems), p.problems);
        // No field in the table has row 0, the value that yields a note.
        EXPECT_TRUE(check.notes.empty());
    }
}

// Row 0 makes a field a note, whatever its column holds. Row 5 with column 0, in the table above,
// is a problem instead.
TEST(CheckDesign, FieldsNotOnTheDesignAreNotes)
{
    // Width 0 makes the format empty. Taking .record drops the number, so the call below pairs the
    // record with 3 again.
    FieldRecord blank_format = Field(3, "EMPTY", 0, 4, 4).record;
    const DesignCheck check =
        CheckDesign({}, {Field(2, "B", 3, 0, 0), Field(5, "A", 3, 0, 7), {3, blank_format}});
    EXPECT_TRUE(check.problems.empty()); // an empty format places nothing
    // ASSERT, because the lines below index the list and would read past the end of a shorter one.
    ASSERT_EQ(check.notes.size(), 2u);
    EXPECT_EQ(check.notes[0].text, "field B (record 2) is not on the design");
    EXPECT_EQ(check.notes[0].record, 2);
    EXPECT_EQ(check.notes[0].field, "B");
    // The stored column is passed on even though the row is 0.
    EXPECT_EQ(check.notes[1].col, 7);
}

// Record numbers per cell, as the editor's field map holds them.
struct Owners {
    // Keyed by row and column. A cell that is absent belongs to no record and reads as 0.
    std::map<std::pair<int, int>, int> cells;
    void Mark(int row, int col, int width, int n)
    {
        // A width running past column 80 marks only what fits. A later Mark overwrites an earlier
        // one: record 1 on columns 1 to 5, then record 2 on 4 to 8, leaves 4 and 5 to record 2.
        for (int c = col; c < col + width && c <= 80; ++c)
            cells[{row, c}] = n;
    }
    CellOwner Owner() const
    {
        // The function keeps a pointer to this object, so the Owners must outlive every use of it.
        return [this](int row, int col) {
            const auto it = cells.find({row, col});
            return it == cells.end() ? 0 : it->second;
        };
    }
};

TEST(CheckFieldPlacement, LinesMapAndRecordsAgreeOrTheFieldIsNamed)
{
    struct Case {
        const char* what;
        std::map<int, std::string> design;
        std::vector<NumberedRecord> fields;
        std::vector<std::tuple<int, int, int, int>> marks; // row, col, width, record
        std::vector<std::pair<int, std::string>> problems; // record, "ROW:COL: text"
    };
    // 19 blanks, so the text after them starts at column 20.
    const std::string lead(19, ' ');
    // In the split case the blocks cover 20 to 29 and 31 to 44, while a format of 24 from column
    // 20 needs 20 to 43. The run is 10 long, cell 30 is not the record's, and cell 44 is marked
    // for it but lies outside: three findings. In the moved case 29 to 52 are marked, and the
    // surplus 44 to 52 gives one finding, at its first cell.
    const Case cases[] = {
        {"whole, the map giving its cells; plain blocks elsewhere are text",
         {{5, lead + Blocks(24) + " " + Blocks(3)}, {1, std::string(79, ' ') + Blocks(1)}},
         {Field(1, "NAME", 24, 5, 20), Field(2, "STATE", 1, 1, 80), Field(3, "OFF", 4, 0, 0)},
         {{5, 20, 24, 1}, {1, 80, 1, 2}},
         {}},
        {"cut at column 80 as F2 places it",
         {{5, std::string(69, ' ') + Blocks(11)}},
         {Field(1, "ADDRESS", 24, 5, 70)},
         {{5, 70, 11, 1}},
         {}},
        {"split by a blank: the record's run is short",
         {{5, lead + Blocks(10) + " " + Blocks(14)}},
         {Field(1, "NAME", 24, 5, 20)},
         {{5, 20, 10, 1}, {5, 31, 14, 1}},
         {{1, "5:20: the placeholder of field NAME (record 1) is 10 blocks long, its format 24 "
              "characters"},
          {1, "5:20: the field map does not give every cell of the placeholder of field NAME "
              "(record 1) to it"},
          {1, "5:44: the field map gives cells here to record 1, but they are no cells of that "
              "field's placeholder"}}},
        {"the record kept while the blocks moved",
         {{5, std::string(28, ' ') + Blocks(24)}},
         {Field(1, "NAME", 24, 5, 20)},
         {{5, 29, 24, 1}},
         {{1, "5:20: field NAME (record 1) is placed here, but the design holds no placeholder "
              "here"},
          {1, "5:20: the field map does not give every cell of the placeholder of field NAME "
              "(record 1) to it"},
          {1, "5:44: the field map gives cells here to record 1, but they are no cells of that "
              "field's placeholder"}}},
        {"a map cell of a record that is not in use",
         {{2, "x"}},
         {},
         {{2, 1, 1, 7}},
         {{0, "2:1: the field map gives cells here to record 7, but they are no cells of that "
              "field's placeholder"}}},
        {"two placeholders on one cell",
         {{8, Blocks(8)}},
         {Field(1, "NAME", 5, 8, 1), Field(2, "ZIP", 5, 8, 4)},
         {{8, 1, 5, 1}, {8, 4, 5, 2}},
         {{1, "8:1: the field map does not give every cell of the placeholder of field NAME "
              "(record 1) to it"},
          {2, "8:4: the placeholder of field ZIP (record 2) overlaps that of field NAME "
              "(record 1)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignLines lines;
        for (const auto& [row, text] : c.design)
            lines[static_cast<size_t>(row)] = text;
        Owners owners;
        for (const auto& [row, col, width, n] : c.marks)
            owners.Mark(row, col, width, n);
        std::vector<std::pair<int, std::string>> found;
        // Lines takes a list, so each finding is wrapped alone and its single line taken. The
        // record is compared beside the text because the two can differ: a cell of record 7, which
        // no listed field has, gives a finding with record 0.
        for (const Finding& f : CheckFieldPlacement(lines, c.fields, owners.Owner()))
            found.push_back({f.record, Lines({f})[0]});
        EXPECT_EQ(found, c.problems);
    }
}

} // namespace
} // namespace zorbix
