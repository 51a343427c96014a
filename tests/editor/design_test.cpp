/*
 * Checks the design in memory by itself, with no screen or keyboard: the text lines, 80 characters
 * wide and counted from row 1 to 25, and the field map that holds a field number or 0 for a cell.
 * Each test builds its own Design, changes it and reads the result back, mostly through Line and
 * FieldAt. The marks sit near column 80 and in neighbouring rows, where a shift or a write that
 * ran on too far would show.
 */
#include "editor/design.h"

#include <gtest/gtest.h>

#include <functional>

namespace zorbix {
namespace {

// Gives the expected form of a stored line: resize fills a short text with blanks up to column 80
// and would cut a longer one there.
std::string Padded(const std::string& text)
{
    std::string line = text;
    line.resize(80, ' ');
    return line;
}

TEST(Design, LinesAreAlwaysEightyCharacters)
{
    struct Case {
        const char* name;
        std::string text, line;
    };
    const Case cases[] = {
        {"short", "abc", Padded("abc")},
        {"empty", "", Padded("")},
        {"long", std::string(79, '-') + "|tail", std::string(79, '-') + "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Design d;
        d.SetLine(4, c.text);
        EXPECT_EQ(d.Line(4), c.line);
        EXPECT_EQ(DesignLineOf(c.text), c.line);
        EXPECT_EQ(d.Line(3), Padded("")); // its neighbours stay
        EXPECT_EQ(d.Line(5), Padded(""));
    }
    const Design d;
    EXPECT_EQ(d.Line(0), ""); // no line above row 1
    EXPECT_EQ(d.Line(26), "");
}

TEST(Design, CharacterOperationsStayInsideTheLine)
{
    struct Case {
        const char* name;
        std::function<void(Design&)> change;
        std::string line;
    };
    // 3 + 76 + 1 characters fill the line exactly, so the Z in column 80 shows what happens at the
    // edge: an insert at 1 pushes it off, a delete at 1 pulls it to column 79.
    const std::string abc = "abc" + std::string(76, ' ') + "Z";
    const Case cases[] = {
        {"insert at 1", [](Design& d) { d.InsertAt(1, 1, 'x'); }, "xabc" + std::string(76, ' ')},
        {"insert at 80", [](Design& d) { d.InsertAt(1, 80, 'x'); }, abc.substr(0, 79) + "x"},
        {"delete at 1", [](Design& d) { d.DeleteAt(1, 1); }, "bc" + std::string(76, ' ') + "Z "},
        {"delete at 80", [](Design& d) { d.DeleteAt(1, 80); }, abc.substr(0, 79) + " "},
        {"fill cut at 80", [](Design& d) { d.Fill(1, 78, 5, kFullBlock); },
         abc.substr(0, 77) + "\xDB\xDB\xDB"},
        {"write cut at 80", [](Design& d) { d.Write(1, 79, "123"); }, abc.substr(0, 78) + "12"},
        {"put", [](Design& d) { d.Put(1, 2, 'B'); }, "aBc" + abc.substr(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Design d;
        d.SetLine(1, abc);
        d.SetLine(2, "second");
        c.change(d);
        EXPECT_EQ(d.Line(1), c.line);
        EXPECT_EQ(d.Line(2), Padded("second")); // nothing runs on into the next line
    }
}

TEST(Design, MapShiftsMoveOneRowAndDropAtColumn80)
{
    Design d;
    d.MarkField(3, 10, 3, 7); // columns 10-12
    d.MarkField(3, 78, 5, 9); // 78-80: cut at the edge
    d.MarkField(4, 10, 1, 2); // another row stays
    EXPECT_EQ(d.FieldAt(3, 81), 0);
    // Cells from column 10 on move one to the right: field 7 goes from 10-12 to 11-13, and field 9
    // from 78-80 to 79-80, losing a cell. The left shift below brings 7 back to 10-12 but 9 only
    // to 78-79, with 0 entering at column 80.
    d.ShiftMapRight(3, 10);
    EXPECT_EQ(d.FieldAt(3, 10), 0);
    EXPECT_EQ(d.FieldAt(3, 11), 7);
    EXPECT_EQ(d.FieldAt(3, 13), 7);
    EXPECT_EQ(d.FieldAt(3, 80), 9);
    EXPECT_EQ(d.FieldAt(3, 81), 0); // the value pushed past column 80 is gone
    EXPECT_EQ(d.FieldAt(4, 10), 2);
    d.ShiftMapLeft(3, 1);
    EXPECT_EQ(d.FieldAt(3, 10), 7);
    EXPECT_EQ(d.FieldAt(3, 12), 7);
    EXPECT_EQ(d.FieldAt(3, 13), 0);
    EXPECT_EQ(d.FieldAt(3, 80), 0);
    EXPECT_EQ(d.FieldAt(3, 79), 9);
}

TEST(Design, LineShiftsTakeTheirMapRowsAlong)
{
    Design d;
    // Text and map cell both carry the row number, so a line that moved without its map row would
    // show as a mismatch.
    for (int row = 1; row <= 25; ++row) {
        d.SetLine(row, "line " + std::to_string(row));
        d.MarkField(row, 1, 1, static_cast<int16_t>(row));
    }
    Design inserted = d;
    inserted.InsertLine(3);
    EXPECT_EQ(inserted.Line(3), Padded(""));
    EXPECT_EQ(inserted.FieldAt(3, 1), 0);
    EXPECT_EQ(inserted.Line(4), Padded("line 3"));
    EXPECT_EQ(inserted.FieldAt(4, 1), 3);
    EXPECT_EQ(inserted.Line(25), Padded("line 24")); // old line 25 dropped
    EXPECT_EQ(inserted.FieldAt(25, 1), 24);

    Design deleted = d;
    deleted.DeleteLine(3);
    EXPECT_EQ(deleted.Line(3), Padded("line 4"));
    EXPECT_EQ(deleted.FieldAt(3, 1), 4);
    EXPECT_EQ(deleted.Line(25), Padded(""));
    EXPECT_EQ(deleted.FieldAt(25, 1), 0);
}

TEST(Design, CopiesAreSnapshotsAndCompareTextAndMap)
{
    Design d;
    d.SetLine(5, "text");
    const Design snapshot = d;
    EXPECT_TRUE(snapshot == d);
    d.MarkField(5, 1, 4, 3); // the map alone changes
    EXPECT_FALSE(snapshot == d);
    EXPECT_EQ(snapshot.FieldAt(5, 1), 0);
    d = snapshot;
    EXPECT_TRUE(snapshot == d);
    d.Put(25, 80, 'x');
    EXPECT_FALSE(snapshot == d);
}

TEST(Design, ClearKeepsFieldsWithoutAPlace)
{
    Design d;
    d.SetLine(1, "abc");
    d.Map().At(0, 3) = 5; // row 0: fields not on the design
    d.MarkField(1, 1, 3, 6);
    d.Clear();
    EXPECT_EQ(d.Line(1), Padded(""));
    EXPECT_EQ(d.FieldAt(1, 1), 0);
    EXPECT_EQ(d.FieldAt(0, 3), 5);
    EXPECT_FALSE(d.HasPlaceholder(1));
    // A full block in the text is enough: the map row is empty after Clear, and column 80 is
    // searched too.
    d.Put(1, 80, kFullBlock);
    EXPECT_TRUE(d.HasPlaceholder(1));
    EXPECT_FALSE(d.HasPlaceholder(2));
}

} // namespace
} // namespace zorbix
