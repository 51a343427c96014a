// Blocks of the design: which placeholders a block holds, paste plans and the clipboard's
// text, without a terminal.
#include "editor/block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorbix {
namespace {

// A design with field 1 on (2, 5-9) and field 2 on (3, 20-22).
Design TwoFields()
{
    // A field is in the design twice, as visible 0xDB cells from Fill and as its number in the map
    // from MarkField. Both calls take the same place and width so that the two agree.
    Design d;
    d.Write(1, 1, "Label one:");
    d.Fill(2, 5, 5, 0xDB);
    d.MarkField(2, 5, 5, 1);
    d.Fill(3, 20, 3, 0xDB);
    d.MarkField(3, 20, 3, 2);
    return d;
}

TEST(Block, APlaceholderIsInABlockWholeOrNotAtAll)
{
    const Design d = TwoFields();
    struct Case {
        const char* what;
        BlockRect marked, widened;
    };
    // A BlockRect reads top row, left column, bottom row, right column, both ends included. For
    // {2, 8, 3, 20}, column 8 cuts field 1 on row 2 and pulls the left edge to 5, and column 20
    // cuts field 2 on row 3 and pushes the right edge to 22.
    const Case cases[] = {
        {"clear of fields", {1, 1, 1, 10}, {1, 1, 1, 10}},
        {"inside", {2, 4, 2, 10}, {2, 4, 2, 10}},
        {"on the left edge", {2, 1, 2, 5}, {2, 1, 2, 9}},
        {"on the right edge", {2, 9, 2, 12}, {2, 5, 2, 12}},
        {"across both borders", {2, 6, 2, 7}, {2, 5, 2, 9}},
        {"two rows, each widens", {2, 8, 3, 20}, {2, 5, 3, 22}},
        {"a row without the field", {1, 7, 1, 7}, {1, 7, 1, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Widened(d, c.marked), c.widened);
    }
}

TEST(Block, PastePlans)
{
    const Design d = TwoFields();
    Clip cut = ClipOf(TwoFields(), {2, 5, 2, 9}, true); // field 1 whole
    Clip copy = ClipOf(TwoFields(), {2, 5, 2, 9}, false);
    EXPECT_EQ(copy.cells, "     "); // a copy's placeholders are blanks
    EXPECT_FALSE(copy.HasFields());
    // The design as a cut leaves it. A field in the clip may land when the design no longer holds
    // it, or when the target covers its old place, so the plans need both designs.
    Design without = d;
    TakeOffField(without, 1);
    struct Case {
        const char* what;
        const Design& design;
        const Clip& clip;
        int row, col;
        BlockRect target;
        std::vector<int16_t> placed, under;
        bool blanked;
    };
    // The target has the clip's size and is cut off at column 80 and row 24. Five columns from 78
    // would reach 82, so field 1 is no longer whole; from row 25 the bottom row lies above the
    // top, which makes the target empty. At (2, 7) the target covers cells 7-9 of field 1 itself,
    // so the field moves and is not listed under.
    const Case cases[] = {
        {"a cut field lands", without, cut, 10, 10, {10, 10, 10, 14}, {1}, {}, false},
        {"clipped at column 80: not whole, so blanks", without, cut, 10, 78, {10, 78, 10, 80},
         {}, {}, true},
        {"clipped at row 24: nothing lands", without, cut, 25, 1, {25, 1, 24, 5}, {}, {}, true},
        {"still on the design elsewhere: blanks", d, cut, 10, 10, {10, 10, 10, 14}, {}, {},
         true},
        {"over its own place: it moves", d, cut, 2, 7, {2, 7, 2, 11}, {1}, {}, false},
        {"over another field", without, cut, 3, 21, {3, 21, 3, 25}, {1}, {2}, false},
        {"a copy over another field", d, copy, 3, 18, {3, 18, 3, 22}, {}, {2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PastePlan plan = PlanPaste(c.design, c.clip, c.row, c.col);
        EXPECT_EQ(plan.target, c.target);
        EXPECT_EQ(plan.placed, c.placed);
        EXPECT_EQ(plan.under, c.under);
        EXPECT_EQ(plan.blanked_fields, c.blanked);
    }
}

TEST(Block, APasteOverAFieldTakesAllOfItOff)
{
    Design d = TwoFields();
    // Built by hand: cells and map hold one entry for each of the rows * cols cells, here two, and
    // a 0 in the map means no field.
    Clip text;
    text.rows = 1;
    text.cols = 2;
    text.cells = "ab";
    text.map = {0, 0};
    const PastePlan plan = PlanPaste(d, text, 3, 19); // over the first cell of field 2
    ApplyPaste(d, text, plan);
    // substr counts from 0, so this is columns 18 to 24. The clip fills 19 and 20; 21 and 22 are
    // blank because the rest of field 2 went with its first cell.
    EXPECT_EQ(d.Line(3).substr(17, 7), " ab    ");
    for (int col = 19; col <= 23; ++col)
        EXPECT_EQ(d.FieldAt(3, col), 0) << col;
}

TEST(Block, TextForTheTerminalClipboardIsUtf8WithBlanksKept)
{
    Design d;
    // Both bytes are box-drawing characters that take three bytes in UTF-8. The rectangle is three
    // columns wide, so row 1 ends in one blank and row 2 in two, with a line break between the
    // rows and none at the end.
    d.Write(1, 1, "\xC9\xCD");
    d.Write(2, 1, "a");
    EXPECT_EQ(ClipText(ClipOf(d, {1, 1, 2, 3}, false)), "\xE2\x95\x94\xE2\x95\x90 \na  ");
}

// The program database ABC with NAME (10 wide) and CODE (5 wide) under labels on rows 3
// and 4, PRICE (7 wide) alone on row 10, driven key by key as the editor's loop does.
} // namespace
} // namespace zorbix
