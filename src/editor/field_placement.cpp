/*
 * Ties the placeholder blocks on the design to the field map and the database's records. Records
 * are gathered with their numbers, then checked against the lines and the map, and the findings
 * answer for single fields. No record is written here.
 */
#include "editor/field_placement.h"

#include <algorithm>

namespace zorbix {

std::vector<NumberedRecord> NumberedFields(const RecordFile& database)
{
    std::vector<NumberedRecord> fields;
    if (!database.IsOpen())
        return fields;
    // The map holds 16-bit record numbers, as the field table's load does.
    const int64_t count = std::min<int64_t>(database.Records(), INT16_MAX);
    for (int64_t n = 1; n <= count; ++n)
        if (FieldRecord record(database.Read(n)); record.InUse())
            fields.push_back({static_cast<int>(n), std::move(record)});
    return fields;
}

std::vector<Finding> PlacementProblems(const Design& design,
                                       const std::vector<NumberedRecord>& fields)
{
    return CheckFieldPlacement(design.Lines(), fields,
                               [&](int row, int col) { return design.FieldAt(row, col); });
}

std::vector<Finding> PlacementProblems(const Design& design, const RecordFile& database)
{
    return PlacementProblems(design, NumberedFields(database));
}

bool PlacementSound(const std::vector<Finding>& problems, int16_t n)
{
    return std::none_of(problems.begin(), problems.end(),
                        [n](const Finding& f) { return f.record == n; });
}

std::vector<int16_t> JoinedFields(const Design& design)
{
    std::vector<int16_t> joined;
    // Columns start at 2 because each block looks at its left neighbour. With field 3 on columns 5
    // to 7 and a plain block on 8, column 8 adds 3.
    for (int row = 1; row <= kDesignRows; ++row)
        for (int col = 2; col <= kDesignCols; ++col)
            if (design.At(row, col) == kFullBlock && design.FieldAt(row, col) == 0 &&
                design.FieldAt(row, col - 1) != 0)
                joined.push_back(design.FieldAt(row, col - 1));
    return joined;
}

void TakeOffDesign(Design& design, int16_t n)
{
    // n must not be 0: that would match the cells outside the fields and blank the plain blocks
    // there.
    for (int row = 1; row <= kDesignRows; ++row)
        for (int col = 1; col <= kDesignCols; ++col)
            if (design.FieldAt(row, col) == n) {
                // A cell the map gives to n may hold another character, which stays; only its map
                // entry goes.
                if (design.At(row, col) == kFullBlock)
                    design.Put(row, col, ' ');
                design.Map().At(row, col) = 0;
            }
}

} // namespace zorbix
