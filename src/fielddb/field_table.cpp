#include "fielddb/field_table.h"

#include <algorithm>

namespace zorbix {
namespace {

// Records per read: about 64 KiB, so that memory does not grow with the file.
constexpr int64_t kRecordsPerRead = 486;

// Record `number` as the load found it: into the table when it fits, and onto the map.
std::string_view Slot(std::string_view bytes, FieldSlot slot)
{
    return bytes.substr(static_cast<size_t>(slot.offset), static_cast<size_t>(slot.width));
}

// The format without leading and trailing blanks, as FieldRecord::MapWidth counts it.
int MapWidth(std::string_view bytes)
{
    const std::string_view format = Slot(bytes, kFieldFormat);
    const size_t first = format.find_first_not_of(' ');
    return first == std::string_view::npos
               ? 0
               : static_cast<int>(format.find_last_not_of(' ') - first + 1);
}

void Take(FieldTable::Found& found, int16_t number, std::string_view bytes)
{
    if (number < kFieldTableSize) {
        std::string copy(bytes.substr(0, 119));
        copy.resize(kFieldRecordLength, '\0');
        FieldRecord& entry = found.copies[static_cast<size_t>(number)];
        entry = FieldRecord(std::move(copy));
        entry.SetRecordNumber(number);
        found.in_table.push_back(number);
    }
    // Read from the bytes in place: most records of a large file need no copy.
    const int row = DecimalValue(Slot(bytes, kRowPos));
    const int col = DecimalValue(Slot(bytes, kColPos));
    const int width = MapWidth(bytes);
    if (row >= 0 && row <= 25)
        for (int c = std::max(col, 0); c <= std::min(col + width - 1, 80); ++c)
            found.map.At(row, c) = number;
    ++found.field_count;
}

FieldTable::Found Find(const RecordFile& database, const FileStamp& stamp)
{
    FieldTable::Found found;
    found.stamp = stamp;
    ForEachFieldRecord(database, [&](int16_t n, std::string_view bytes) {
        if (bytes[0] == 'U')
            Take(found, n, bytes);
    });
    return found;
}

} // namespace

void FieldMap::Clear(int row1, int col1, int row2, int col2)
{
    for (int row = std::max(row1, 0); row <= std::min(row2, kRows - 1); ++row)
        for (int col = std::max(col1, 0); col <= std::min(col2, kCols - 1); ++col)
            At(row, col) = 0;
}

void ForEachFieldRecord(const RecordFile& database,
                        const std::function<void(int16_t, std::string_view)>& visit)
{
    const int64_t count = std::min(database.Records(), kMaxFieldRecords);
    for (int64_t first = 1; first <= count; first += kRecordsPerRead) {
        const std::string chunk =
            database.ReadRecords(first, std::min(kRecordsPerRead, count - first + 1));
        const std::string_view bytes = chunk;
        for (size_t at = 0; at + kFieldRecordLength <= bytes.size(); at += kFieldRecordLength)
            visit(static_cast<int16_t>(first + static_cast<int64_t>(at / kFieldRecordLength)),
                  bytes.substr(at, kFieldRecordLength));
        if (bytes.size() < static_cast<size_t>(kRecordsPerRead * kFieldRecordLength))
            return; // the file ended early (cut while it was read)
    }
}

void LoadFieldTable(const RecordFile& database, FieldTable& table, FieldMap& map)
{
    // The stamp is taken before reading: a change made while the records are read shows
    // as another stamp next time.
    const FileStamp stamp = database.Stamp();
    if (!table.found || !table.found->stamp.settled || !table.found->stamp.Same(stamp))
        table.found = Find(database, stamp);
    const FieldTable::Found& found = *table.found;
    for (int row = 0; row <= 25; ++row)
        for (int col = 0; col <= 80; ++col)
            map.At(row, col) = found.map.At(row, col);
    for (const int16_t n : found.in_table)
        table.entries[static_cast<size_t>(n)] = found.copies[static_cast<size_t>(n)];
    table.field_count = found.field_count;
}

} // namespace zorbix
