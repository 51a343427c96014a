// Whether a design and the field records of its database agree: every run of placeholder
// blocks is the placeholder of the field whose Row Pos and Col Pos point at it, as long as
// that field's format, and no two placeholders share a cell.
#pragma once

#include <string>
#include <vector>

#include "formats/field_record.h"
#include "formats/layout.h"

namespace zorbix {

// One problem or note: where it is (row 1-25, column 1-80; a field's own Row Pos and Col
// Pos when it is not on the design) and, when it concerns a field, which.
struct Finding {
    int row = 0, col = 0;
    std::string text;  // CP437, the field's name included
    int record = 0;    // 0: no field
    std::string field; // the Field Name, stripped (CP437)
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

} // namespace zorbix
