// The design: 25 lines of exactly 80 characters and the field map that binds placeholder
// cells to field records, with the operations that keep the two in step. A plain value:
// copying and comparing it is cheap, so a caller can keep snapshots.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fielddb/field_table.h"
#include "formats/layout.h"
#include "formats/text.h"

namespace zorbix {

class Design {
  public:
    Design() { Clear(); }

    // Line `row` (1-25), always 80 characters; any other row reads as "".
    std::string_view Line(int row) const;
    // Line `row` becomes `text`, blank-padded or cut to 80.
    void SetLine(int row, std::string_view text);
    DesignLines Lines() const;
    uint8_t At(int row, int col) const { return static_cast<uint8_t>(*Cell(row, col)); }
    void Put(int row, int col, uint8_t ch) { *Cell(row, col) = static_cast<char>(ch); }
    // Characters col .. col + width - 1 of line `row` become `ch`, cut at column 80.
    void Fill(int row, int col, int width, uint8_t ch);
    // `text` from column `col` on, cut at column 80.
    void Write(int row, int col, std::string_view text);
    bool HasPlaceholder(int row) const;

    // `ch` goes in at `col`; the rest of the line moves right and its last character drops.
    void InsertAt(int row, int col, uint8_t ch);
    // The character at `col` goes; the rest of the line moves left and a blank comes in at 80.
    void DeleteAt(int row, int col);
    // Lines and map rows `row` .. 24 move down one; line 25 and map row 25 drop.
    void InsertLine(int row);
    // Lines and map rows `row` + 1 .. 25 move up one; line 25 and map row 25 are emptied.
    void DeleteLine(int row);
    // A blank goes in at `col` of every line (the map is shifted row by row, ShiftMapRight).
    void InsertColumn(int col);
    // Column `col` goes from every line (the map is shifted row by row, ShiftMapLeft).
    void DeleteColumn(int col);
    // Map cells col .. 79 of `row` move one column right (80's value drops); col becomes 0.
    void ShiftMapRight(int row, int col);
    // Map cells col .. 79 of `row` take the value to their right; column 80 becomes 0.
    void ShiftMapLeft(int row, int col);
    // Blank lines and an empty map for rows 1-25; fields without a place (row 0) stay.
    void Clear();

    // The record number of the field at a cell, 0 for none.
    int16_t FieldAt(int row, int col) const { return map_.At(row, col); }
    // Map cells (row, col) .. (row, col + width - 1) become n; never past column 80.
    void MarkField(int row, int col, int width, int16_t n);
    FieldMap& Map() { return map_; }
    const FieldMap& Map() const { return map_; }

    bool operator==(const Design&) const = default;

  private:
    // The character at (row, col) of the 25 x 80 block; (row, 81) is the next line's start.
    const char* Cell(int row, int col) const;
    char* Cell(int row, int col);

    std::array<char, kDesignRows * kDesignCols> text_{};
    FieldMap map_;
};

} // namespace zorbix
