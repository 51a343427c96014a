#include "editor/field_positions.h"

#include "editor/program_database.h"

namespace zorbix {

void RecordFieldPositions(Program& p)
{
    for (int row = 1; row <= kDesignRows; ++row) {
        if (!p.design.HasPlaceholder(row))
            continue; // rows without a placeholder character are skipped, map or not
        int prev = 0;
        for (int col = 1; col <= kDesignCols; ++col) {
            const int v = p.design.FieldAt(row, col);
            if (v != 0 && v != prev) {
                FieldRecord record = ReadFieldRecord(p.files.database, v);
                record.SetPosition(row, col);
                WriteFieldRecord(p.files.database, v, record);
            }
            prev = v;
        }
    }
    ReloadFieldTable(p);
}

} // namespace zorbix
