// The field table (copies of the in-use records 1-50), the field map of the design and the
// load that rebuilds both from the RecField database file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/field_record.h"
#include "platform/record_file.h"

namespace zorbix {

// Record numbers per design cell, rows 0-26 x columns 0-81. Row 0 holds fields without a
// place; row 26 and columns 0 and 81 are a margin that is never shown.
class FieldMap {
  public:
    static constexpr int kRows = 27, kCols = 82;
    int16_t& At(int row, int col) { return cells_[Slot(row, col)]; }
    int16_t At(int row, int col) const { return cells_[Slot(row, col)]; }
    // Cells outside the map read as 0 and take no writes.
    int16_t Get(int row, int col) const { return Inside(row, col) ? At(row, col) : 0; }
    void Set(int row, int col, int16_t n)
    {
        if (Inside(row, col))
            At(row, col) = n;
    }
    static bool Inside(int row, int col)
    {
        return row >= 0 && row < kRows && col >= 0 && col < kCols;
    }
    void Clear(int row1, int col1, int row2, int col2);
    bool operator==(const FieldMap&) const = default;

  private:
    static size_t Slot(int row, int col) { return static_cast<size_t>(row * kCols + col); }
    std::array<int16_t, kRows * kCols> cells_{};
};

constexpr int kFieldTableSize = 51; // entries 0-50; entry 0 is never used

// The most field records a database can have: each in-use record has an entry in both key
// indexes, and an index's next record stays at most 32767, so it holds 32766 entries.
constexpr int64_t kMaxFieldRecords = 32766;

struct FieldTable {
    std::array<FieldRecord, kFieldTableSize> entries{};
    int field_count = 0;

    // What the last load found, kept with the stamp of the file it read: while the file
    // is unchanged a load takes it instead of reading every record again.
    struct Found {
        FileStamp stamp;
        FieldMap map;
        std::vector<int16_t> in_table; // in-use records 1-50, whose copies are in `copies`
        std::array<FieldRecord, kFieldTableSize> copies{};
        int field_count = 0;
    };
    std::optional<Found> found;
};

// Each record of `database` from 1 up to the capacity, a few hundred records a read:
// visit(n, the record's 135 bytes). Throws FileError.
void ForEachFieldRecord(const RecordFile& database,
                        const std::function<void(int16_t, std::string_view)>& visit);

// Rebuilds the field table, the field count and rows 0-25 of the field map from `database`.
// In-use records above 50 do not fit the table: they are counted and marked on the map, but
// not copied. A placeholder marks only map cells of rows 0-25 and columns 0-80 (the area the
// load clears), so a position or width reaching outside leaves no cell behind. Records past
// the capacity are not read. The file is read again only when it changed since the last
// load into `table`.
void LoadFieldTable(const RecordFile& database, FieldTable& table, FieldMap& map);

} // namespace zorbix
