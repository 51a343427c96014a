#include "editor/commands.h"

namespace zorbix {

void RecordFieldPositions(Program& p)
{
    for (int row = 1; row <= 25; ++row) {
        if (p.design[row].find('\xDB') == std::string::npos)
            continue; // rows without a placeholder character are skipped, map or not
        int prev = 0;
        for (int col = 1; col <= 80; ++col) {
            const int v = p.field_map.At(row, col);
            if (v != 0 && v != prev) {
                ReadFieldRecord(p, v);
                p.record.SetPosition(row, col);
                WriteFieldRecord(p, v);
            }
            prev = v;
        }
    }
    ReloadFieldTable(p);
}

} // namespace zorbix
