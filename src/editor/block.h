// Blocks of the design: a marked rectangle, the clipboard that holds a copied or cut one, and
// what they do to the design lines and the field map. Plain values and functions of the
// design; the keys and the field records are block_keys'.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/design.h"

namespace zorbix {

constexpr int kBlockRows = 24; // row 25 is the status line: never part of a block

// Rows top-bottom and columns left-right, inclusive, 1-based.
struct BlockRect {
    int top = 1, left = 1, bottom = 1, right = 1;
    int Rows() const { return bottom - top + 1; }
    int Cols() const { return right - left + 1; }
    bool Contains(int row, int col) const
    {
        return row >= top && row <= bottom && col >= left && col <= right;
    }
    bool operator==(const BlockRect&) const = default;
};

// The rectangle with corners (row1, col1) and (row2, col2), in any order.
BlockRect RectBetween(int row1, int col1, int row2, int col2);
// `rect` widened along its rows until no placeholder lies partly inside it: a placeholder
// is in a block whole or not at all.
BlockRect Widened(const Design& design, BlockRect rect);

// The fields whose placeholders have a cell in `rect`, each once, in the order met.
std::vector<int16_t> FieldsTouching(const Design& design, const BlockRect& rect);
// Every cell of field n's placeholders blank, its map cells 0.
void TakeOffField(Design& design, int16_t n);
// The cells of `rect` blank, their map cells 0.
void BlankRect(Design& design, const BlockRect& rect);
// Whether field n has a map cell anywhere on the design (rows 1-25).
bool OnDesign(const Design& design, int16_t n);

// A copied or cut block: its characters as they are and, for a cut, the field map under
// them (0 everywhere for a copy, whose placeholders are blanks).
struct Clip {
    int rows = 0, cols = 0;
    std::string cells;        // rows x cols characters, row by row
    std::vector<int16_t> map; // the same cells' field numbers
    bool Empty() const { return rows == 0 || cols == 0; }
    uint8_t At(int i, int j) const { return static_cast<uint8_t>(cells[Index(i, j)]); }
    int16_t FieldAt(int i, int j) const { return map[Index(i, j)]; }
    size_t Index(int i, int j) const { return static_cast<size_t>(i * cols + j); }
    bool HasFields() const;
};

// The cells of `rect`; `with_fields` keeps the map (a cut), otherwise placeholders become
// blanks (a copy does not duplicate a field).
Clip ClipOf(const Design& design, const BlockRect& rect, bool with_fields);
// The block's text as UTF-8 through the PC glyph table, lines joined by LF, blanks kept.
std::string ClipText(const Clip& clip);

// What a paste of `clip` with its top-left corner at (row, col) does.
struct PastePlan {
    BlockRect target;            // clipped at column 80 and row 24
    std::vector<int16_t> placed; // fields of the clip that land whole and are not elsewhere
    std::vector<int16_t> under;  // fields of the design under the target: taken off
    bool blanked_fields = false; // placeholders of the clip that paste as blanks
};
PastePlan PlanPaste(const Design& design, const Clip& clip, int row, int col);
// Writes the clip into the target as `plan` says: fields under it taken off, placed fields
// marked in the map, other placeholders of the clip blanks.
void ApplyPaste(Design& design, const Clip& clip, const PastePlan& plan);
// The first cell of field n in the map (row-major), or {0, 0}.
std::pair<int, int> FirstCellOf(const Design& design, int16_t n);

} // namespace zorbix
