/*
 * Checks the comparison of a screen design with the field records placed on it. A case pairs
 * design lines, where runs of blocks are placeholders, with fields that have a row, a column and a
 * format, and lists the problems expected. Field builds a record and Lines turns findings into
 * text, so that a whole list is compared at once. A field on row 0 is no problem but a note, which
 * the last test covers.
 */
#include "formats/screen_check.h"

#include <gtest/gtest.h>

#include "support/placeholder.h"

namespace zorbix {
namespace {

using test::Blocks;

// The format is `width` times #, and its length is what CheckDesign compares with the blocks. A
// width of 0 gives an empty format.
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
    // Only position and text are compared this way; the record number and field name of a finding
    // are looked at in the last test.
    for (const Finding& f : findings)
        lines.push_back(std::to_string(f.row) + ":" + std::to_string(f.col) + ": " + f.text);
    return lines;
}

struct Pair {
    const char* what;
    // Rows not listed stay empty, and a line may be shorter than 80.
    std::map<int, std::string> design;
    // The order of this list does not decide who is named: in "two fields on one place" ZIP comes
    // first, but as record 2 it is the one said to overlap NAME, record 1.
    std::vector<NumberedRecord> fields;
    // Compared in order. Findings come by row and then column, as numbers, so 5:0 stands before
    // 30:5 although the field on row 30 is listed first.
    std::vector<std::string> problems;
};

TEST(CheckDesign, EachDamageAloneAndTogether)
{
    // In the first case "    Name: " is 10 characters, so the run of 8 blocks starts at column 11
    // and is shared by NAME, 11 to 15, and ZIP, 16 to 18, without a gap. A placeholder of the
    // wrong length gives one problem only: with 5 blocks and a format of 3, the two blocks left
    // over are not reported as belonging to no field. The same holds past column 80, where a
    // format of 10 from column 76 would end at 85.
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
        {"a placeholder past column 80",
         {{9, std::string(75, ' ') + Blocks(5)}},
         {Field(1, "NAME", 10, 9, 76)},
         {"9:76: the placeholder of field NAME (record 1), 10 blocks, does not fit on its row "
          "from column 76"}},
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
        // Fresh for each case, so no row of an earlier design stays behind.
        DesignLines lines;
        for (const auto& [row, text] : p.design)
            lines[static_cast<size_t>(row)] = text;
        const DesignCheck check = CheckDesign(lines, p.fields);
        EXPECT_EQ(Lines(check.problems), p.problems);
        // A field on row 30, or on row 5 with column 0, still counts as placed, hence a problem
        // and no note.
        EXPECT_TRUE(check.notes.empty());
    }
}

TEST(CheckDesign, FieldsNotOnTheDesignAreNotes)
{
    // With a format this field would be a problem, since the design is empty at 4,4. Without one
    // it gives neither a problem nor a note, so the two notes below are those of B and A.
    FieldRecord blank_format = Field(3, "EMPTY", 0, 4, 4).record;
    const DesignCheck check =
        CheckDesign({}, {Field(2, "B", 3, 0, 0), Field(5, "A", 3, 0, 7), {3, blank_format}});
    EXPECT_TRUE(check.problems.empty()); // an empty format places nothing
    ASSERT_EQ(check.notes.size(), 2u);
    EXPECT_EQ(check.notes[0].text, "field B (record 2) is not on the design");
    EXPECT_EQ(check.notes[0].record, 2);
    EXPECT_EQ(check.notes[0].field, "B");
    // Row 0 alone takes a field off the design: A has a column and still gives a note, which keeps
    // that column.
    EXPECT_EQ(check.notes[1].col, 7);
}

} // namespace
} // namespace zorbix
