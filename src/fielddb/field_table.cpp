/*
 * Reloads the field table and the field map from the database in one pass over its records, after
 * clearing the map. Records are taken in number order, so where two fields overlap, the later one
 * owns the cells.
 */
#include "fielddb/field_table.h"

#include <algorithm>

namespace zorbix {

void FieldMap::Clear(int row1, int col1, int row2, int col2)
{
    for (int row = std::max(row1, 0); row <= std::min(row2, kRows - 1); ++row)
        for (int col = std::max(col1, 0); col <= std::min(col2, kCols - 1); ++col)
            At(row, col) = 0;
}

void LoadFieldTable(const RecordFile& database, FieldTable& table, FieldMap& map)
{
    map.Clear(0, 0, 25, 80);
    table.field_count = 0;
    // The map holds 16-bit record numbers: records past 32767 cannot be named.
    const int64_t count = std::min<int64_t>(database.Records(), 32767);
    for (int64_t n = 1; n <= count; ++n) {
        FieldRecord record(database.Read(n));
        if (!record.InUse())
            continue;
        const auto number = static_cast<int16_t>(n);
        if (n < kFieldTableSize) {
            FieldRecord& entry = table.entries[static_cast<size_t>(n)];
            // The copy keeps the first 119 bytes, zero-fills the rest and then gets its own record
            // number.
            std::string bytes = record.Bytes().substr(0, 119);
            bytes.resize(kFieldRecordLength, '\0');
            entry = FieldRecord(bytes);
            entry.SetRecordNumber(number);
        }
        const int row = record.RowPos();
        const int col = record.ColPos();
        const int width = record.MapWidth();
        // A field at column 78 with width 5 would end at 82 and is cut at 80.
        if (row >= 0 && row <= 25)
            for (int c = std::max(col, 0); c <= std::min(col + width - 1, 80); ++c)
                map.At(row, c) = number;
        ++table.field_count;
    }
}

} // namespace zorbix
