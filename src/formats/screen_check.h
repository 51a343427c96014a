// Whether a design and the field records of its database agree: every run of placeholder
// blocks is the placeholder of the field whose Row Pos and Col Pos point at it, as long as
// that field's format, and no two placeholders share a cell.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "formats/field_record.h"
#include "formats/layout.h"

namespace zorbix {

// What a finding is about: the same kind of finding at several places can be counted.
enum class FindingKind {
    StrayBlocks,   // a run of blocks that no field's position points at
    NoPlaceholder, // a field placed where the design holds no placeholder
    Length,        // a placeholder not as long as its field's format
    Overlap,       // two placeholders on one cell
    Outside,       // a field placed outside the design
    MapCells,      // the field map and a placeholder disagree
    NotOnDesign,   // a field without a position (a note)
    Database,      // the database cannot be read
};

// One problem or note: where it is (row 1-25, column 1-80; a field's own Row Pos and Col
// Pos when it is not on the design) and, when it concerns a field, which.
struct Finding {
    int row = 0, col = 0;
    std::string text;  // CP437, the field's name included
    int record = 0;    // 0: no field
    std::string field; // the Field Name, stripped (CP437)
    FindingKind kind = FindingKind::StrayBlocks;
};

struct DesignCheck {
    std::vector<Finding> problems; // in row and column order
    std::vector<Finding> notes;    // the fields not on the design, in record order
};

// The in-use records of a database with their record numbers.
struct NumberedRecord {
    int number = 0;
    FieldRecord record;
};

DesignCheck CheckDesign(const DesignLines& lines, const std::vector<NumberedRecord>& fields);

// The record number the field map gives a cell of rows 1-25, columns 1-80; 0 for none.
using CellOwner = std::function<int(int row, int col)>;

// The rule that design, field map and records keep after every change: every field whose
// record gives a position has one whole placeholder of its format's width there (cut at
// column 80 only where the width runs past it, as F2 places it), every map cell of a
// placeholder belongs to exactly that field, and no two placeholders share a cell. Returns
// what breaks it, each naming its field where there is one; empty when they agree. Without
// `owner` only the lines and the records are compared, as CheckDesign does (runs of blocks
// that are no field's are not part of the rule: they are plain text to the editor).
std::vector<Finding> CheckFieldPlacement(const DesignLines& lines,
                                         const std::vector<NumberedRecord>& fields,
                                         const CellOwner& owner = {});

} // namespace zorbix
