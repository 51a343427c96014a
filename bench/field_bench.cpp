// The program database's opening at 11 and at 32,765 fields: the opening checks (both key
// indexes walked), the indexes opened and the field table loaded; and the table's reload.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_dir.h"
#include "fielddb/database_check.h"
#include "fielddb/field_table.h"
#include "index/index_manager.h"
#include "recfield/recfield_lib.h"

namespace {

using namespace zorbix;

// Names run from F100000 upwards, so they are distinct, equally long and in ascending order: field
// 32,764 is F132764. The database goes into the current folder, so a BenchDir must already be in
// place.
void MakeDatabase(int fields)
{
    std::vector<FieldDefinition> definitions;
    for (int i = 0; i < fields; ++i) {
        FieldDefinition f;
        f.name = "F" + std::to_string(100000 + i);
        f.format = "@@@";
        definitions.push_back(f);
    }
    CreateDatabase("SAMPLE", definitions);
}

void BM_OpenDatabase(benchmark::State& state)
{
    BenchDir dir;
    MakeDatabase(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // An empty string means no fault. Anything else aborts, so that a refused database is
        // never timed as an opened one.
        if (!OpeningFault("SAMPLE.FLD").empty())
            std::abort();
        // The manager, record file and tables are local to the pass: each pass opens the indexes
        // and the file anew and loads into an empty table.
        IndexManager indexes(IndexManager::Access::Read);
        indexes.IndexOpen(1, "SAMPLE.FLD");
        indexes.IndexOpen(2, "SAMPLE.FLD");
        const RecordFile fld =
            RecordFile::Open("SAMPLE.FLD", kFieldRecordLength, RecordFile::Mode::ReadWrite);
        FieldTable table;
        FieldMap map;
        LoadFieldTable(fld, table, map);
        benchmark::DoNotOptimize(table.field_count);
    }
}
BENCHMARK(BM_OpenDatabase)->Arg(11)->Arg(32765)->Unit(benchmark::kMillisecond);

void BM_IndexChecks(benchmark::State& state)
{
    BenchDir dir;
    MakeDatabase(static_cast<int>(state.range(0)));
    // The database is made once, before the loop, so only the walk of the indexes is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(KeyIndexFault("SAMPLE.FLD"));
}
BENCHMARK(BM_IndexChecks)->Arg(11)->Arg(32765)->Unit(benchmark::kMillisecond);

void BM_LoadFieldTable(benchmark::State& state)
{
    BenchDir dir;
    MakeDatabase(static_cast<int>(state.range(0)));
    // Opened once outside the loop, so the passes time the loading and not the opening.
    const RecordFile fld =
        RecordFile::Open("SAMPLE.FLD", kFieldRecordLength, RecordFile::Mode::ReadWrite);
    for (auto _ : state) {
        FieldTable table; // a fresh table: every record is read
        FieldMap map;
        LoadFieldTable(fld, table, map);
        benchmark::DoNotOptimize(table.field_count);
    }
}
BENCHMARK(BM_LoadFieldTable)->Arg(11)->Arg(32765)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
