/*
 * Turns a field database into the placeholder runs that the pictures mark. The file is opened
 * read-only and loaded into a local table and map, and each map row is then cut into stretches of
 * equal record numbers. A bad path, a size fault or a FileError gives a reason instead.
 */
#include <map>

#include "export/picture.h"
#include "fielddb/database_check.h"
#include "fielddb/field_table.h"
#include "platform/files.h"
#include "platform/path_files.h"
#include "platform/record_file.h"

namespace zorbix {
OrReason<std::vector<FieldRun>> LoadFieldRuns(const std::string& folder,
                                              const std::string& database_name)
{
    using Runs = OrReason<std::vector<FieldRun>>;
    const OrReason<std::string> path = FieldFileBeside(folder, database_name);
    if (!path)
        return Runs::Because(path.reason);
    FieldTable table;
    FieldMap map;
    std::map<int16_t, std::string> names;
    std::vector<FieldRun> runs;
    try {
        const RecordFile file =
            RecordFile::Open(*path, kFieldRecordLength, RecordFile::Mode::ReadOnly);
        if (std::string fault = FieldFileSizeFault(file); !fault.empty())
            return Runs::Because(fault);
        LoadFieldTable(file, table, map);
        for (int row = 1; row <= kDesignRows; ++row) {
            for (int col = 1; col <= kDesignCols;) {
                const int16_t n = map.Get(row, col);
                int width = 1;
                // With record 5 in columns 10 to 14 and 0 in 15, width grows to 5 and col moves on
                // to 15. Stretches of 0 are crossed the same way but give no run.
                while (col + width <= kDesignCols && map.Get(row, col + width) == n)
                    ++width;
                if (n > 0) {
                    // A record with several runs has its name looked up once.
                    if (!names.count(n)) {
                        // Records above the table's 50 are on the map but not in the table.
                        const FieldRecord record = n < kFieldTableSize
                                                       ? table.entries[static_cast<size_t>(n)]
                                                       : FieldRecord(file.Read(n));
                        names[n] = Stripped(record.Name());
                    }
                    runs.push_back({row, col, width, names[n]});
                }
                col += width;
            }
        }
    } catch (const FileError& e) {
        // Runs gathered before the error are dropped.
        return Runs::Because(e.what());
    }
    return {std::move(runs), ""};
}

} // namespace zorbix
