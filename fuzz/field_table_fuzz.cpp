// An arbitrary .FLD file: the load must stay inside the field table and the field map.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "fielddb/field_table.h"
#include "fuzz_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorbix::fuzz::InFuzzDir();
    zorbix::fuzz::Write("F.FLD", data, size);
    zorbix::RecordFile file = zorbix::RecordFile::Open("F.FLD", zorbix::kFieldRecordLength,
                                                       zorbix::RecordFile::Mode::ReadOnly);
    static zorbix::FieldTable table; // large; reused between runs as the program reuses it
    static zorbix::FieldMap map;
    zorbix::LoadFieldTable(file, table, map);
    return 0;
}
