/*
 * Works out blocks on a Design passed in by the caller and keeps no state between calls. A
 * rectangle from RectBetween and Widened becomes a Clip through ClipOf, and a paste takes two
 * steps: PlanPaste reads the design and decides which fields land, leave or turn to blanks, then
 * ApplyPaste changes the cells accordingly. A plan fits only the design it was made from, so
 * nothing may alter the design between the two. Field number 0 means a cell without a field
 * throughout.
 */
#include "editor/block.h"

#include <algorithm>

#include "formats/cp437.h"

namespace zorbix {
namespace {

void AddOnce(std::vector<int16_t>& list, int16_t n)
{
    // 0 is no field and is dropped; the others keep the order in which they were first met.
    if (n != 0 && std::find(list.begin(), list.end(), n) == list.end())
        list.push_back(n);
}

bool Has(const std::vector<int16_t>& list, int16_t n)
{
    return std::find(list.begin(), list.end(), n) != list.end();
}

} // namespace

BlockRect RectBetween(int row1, int col1, int row2, int col2)
{
    return {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2),
            std::max(col1, col2)};
}

BlockRect Widened(const Design& design, BlockRect rect)
{
    // Widening for one row can push the edge into a field on a row already passed, so passes
    // repeat until one changes nothing. With field 5 on columns 8-12 and a left edge at 10, the
    // edge steps to 9, then 8, and all rows are checked again.
    for (bool grew = true; grew;) {
        grew = false;
        for (int row = rect.top; row <= rect.bottom; ++row) {
            // A run of one field's cells crossing the left or the right edge.
            const int16_t left = design.FieldAt(row, rect.left);
            while (left != 0 && rect.left > 1 && design.FieldAt(row, rect.left - 1) == left) {
                --rect.left;
                grew = true;
            }
            const int16_t right = design.FieldAt(row, rect.right);
            while (right != 0 && rect.right < kDesignCols &&
                   design.FieldAt(row, rect.right + 1) == right) {
                ++rect.right;
                grew = true;
            }
        }
    }
    return rect;
}

std::vector<int16_t> FieldsTouching(const Design& design, const BlockRect& rect)
{
    std::vector<int16_t> fields;
    for (int row = rect.top; row <= rect.bottom; ++row)
        for (int col = rect.left; col <= rect.right; ++col)
            AddOnce(fields, design.FieldAt(row, col));
    return fields;
}

// n must not be 0: that matches the cells without a field and would wipe the plain text.
void TakeOffField(Design& design, int16_t n)
{
    for (int row = 1; row <= kDesignRows; ++row)
        for (int col = 1; col <= kDesignCols; ++col)
            if (design.FieldAt(row, col) == n) {
                design.Put(row, col, ' ');
                design.MarkField(row, col, 1, 0);
            }
}

// Map cells outside `rect` stay, so a rectangle that has not been through Widened could leave part
// of a field behind.
void BlankRect(Design& design, const BlockRect& rect)
{
    for (int row = rect.top; row <= rect.bottom; ++row) {
        design.Fill(row, rect.left, rect.Cols(), ' ');
        design.MarkField(row, rect.left, rect.Cols(), 0);
    }
}

bool OnDesign(const Design& design, int16_t n)
{
    return FirstCellOf(design, n).first != 0;
}

std::pair<int, int> FirstCellOf(const Design& design, int16_t n)
{
    // Rows count from 1, so the row 0 returned below cannot be a real hit; OnDesign relies on
    // that.
    for (int row = 1; row <= kDesignRows; ++row)
        for (int col = 1; col <= kDesignCols; ++col)
            if (design.FieldAt(row, col) == n)
                return {row, col};
    return {0, 0};
}

bool Clip::HasFields() const
{
    return std::any_of(map.begin(), map.end(), [](int16_t n) { return n != 0; });
}

Clip ClipOf(const Design& design, const BlockRect& rect, bool with_fields)
{
    Clip clip;
    clip.rows = rect.Rows();
    clip.cols = rect.Cols();
    for (int row = rect.top; row <= rect.bottom; ++row) {
        for (int col = rect.left; col <= rect.right; ++col) {
            const int16_t n = design.FieldAt(row, col);
            // Plain cells are kept either way. A field's cell keeps its character and number in a
            // cut; in a copy it becomes a blank with number 0.
            const bool keep = n == 0 || with_fields;
            clip.cells += keep ? static_cast<char>(design.At(row, col)) : ' ';
            clip.map.push_back(keep ? n : 0);
        }
    }
    return clip;
}

std::string ClipText(const Clip& clip)
{
    std::string text;
    for (int i = 0; i < clip.rows; ++i) {
        // LF stands between rows only: a clip of 3 rows gives two, with none at the end.
        if (i > 0)
            text += '\n';
        for (int j = 0; j < clip.cols; ++j)
            text += Cp437ToUtf8(clip.At(i, j));
    }
    return text;
}

PastePlan PlanPaste(const Design& design, const Clip& clip, int row, int col)
{
    PastePlan plan;
    // A clip of 3 rows by 10 columns pasted at row 23, column 75 gets the target rows 23-24,
    // columns 75-80. `row` must not exceed kBlockRows, or the bottom would lie above the top.
    plan.target = {row, col, std::min(row + clip.rows - 1, kBlockRows),
                   std::min(col + clip.cols - 1, kDesignCols)};
    plan.under = FieldsTouching(design, plan.target);
    // A field of the clip lands only whole (no cell clipped off) and only when it is not on
    // the design already outside the target: a field has one place.
    std::vector<int16_t> clipped;
    // This needs its own pass over the whole clip: a field's first cells may fit while a later one
    // falls off the edge.
    for (int i = 0; i < clip.rows; ++i)
        for (int j = 0; j < clip.cols; ++j)
            if (!plan.target.Contains(row + i, col + j))
                AddOnce(clipped, clip.FieldAt(i, j));
    for (int i = 0; i < clip.rows; ++i) {
        for (int j = 0; j < clip.cols; ++j) {
            const int16_t n = clip.FieldAt(i, j);
            if (n == 0 || Has(plan.placed, n))
                continue;
            // A field with a cell under the target does not count as elsewhere, because ApplyPaste
            // takes it off before writing.
            const bool elsewhere = OnDesign(design, n) && !Has(plan.under, n);
            if (Has(clipped, n) || elsewhere)
                plan.blanked_fields = true;
            else
                plan.placed.push_back(n);
        }
    }
    // A field of the clip still on the design under the target moves: it is no stranger.
    std::erase_if(plan.under, [&](int16_t n) { return Has(plan.placed, n); });
    return plan;
}

void ApplyPaste(Design& design, const Clip& clip, const PastePlan& plan)
{
    // Both removals must precede the writing below: TakeOffField searches the whole design and
    // would blank cells just pasted.
    for (int16_t n : plan.under)
        TakeOffField(design, n);
    for (int16_t n : plan.placed)
        TakeOffField(design, n); // from a place under the target, if it is there
    const BlockRect& t = plan.target;
    for (int row = t.top; row <= t.bottom; ++row) {
        for (int col = t.left; col <= t.right; ++col) {
            const int i = row - t.top, j = col - t.left;
            const int16_t n = clip.FieldAt(i, j);
            const bool placed = n != 0 && Has(plan.placed, n);
            // Plain characters and placed fields keep their character; a field that was not placed
            // leaves a blank with map number 0.
            design.Put(row, col, n != 0 && !placed ? ' ' : clip.At(i, j));
            design.MarkField(row, col, 1, placed ? n : 0);
        }
    }
}

} // namespace zorbix
