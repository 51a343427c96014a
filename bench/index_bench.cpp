// The index on disk: random and sorted adds, exact searches, and making a database.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_dir.h"
#include "index/index_manager.h"
#include "recfield/recfield_lib.h"

namespace {

using namespace zorbix;

// The seed is fixed and mt19937 is defined by the standard, so every run gets the same keys. The
// keys are drawn in one sequence, so the 1024 keys of a small run are also the first 1024 of a
// full one.
std::vector<std::string> RandomKeys(int count)
{
    std::mt19937 random(12345);
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        std::string key(8, 'A');
        for (char& ch : key)
            ch = static_cast<char>('A' + random() % 26);
        keys.push_back(key);
    }
    return keys;
}

// Gives an empty index under number 1. The error code keeps remove from throwing on the first
// pass, when there are no files yet. Creating must come before opening, and the caller passes a
// new manager, so nothing from an earlier pass is still held in it.
void FreshIndex(IndexManager& index)
{
    std::error_code ec;
    std::filesystem::remove("BENCH.F1", ec);
    std::filesystem::remove("BENCH.key", ec);
    index.IndexCreate(1, "BENCH", 8, "BENCH");
    index.IndexOpen(1, "BENCH.FLD");
}

void AddAll(IndexManager& index, const std::vector<std::string>& keys)
{
    // Incremented before use, so records are numbered from 1. With kFull keys the last is 32766,
    // which still fits in int16_t.
    int16_t number = 0;
    for (const std::string& k : keys) {
        if (index.IndexCommand(IndexOp::Add, 1, {.key = k, .record = ++number}).node != 1)
            std::abort();
    }
}

void SearchAll(IndexManager& index, const std::vector<std::string>& keys)
{
    for (const std::string& k : keys) {
        const IndexCursor found = index.IndexCommand(IndexOp::Exact, 1, {.key = k});
        // Node 0 means not found. The callers search only for keys they have added, so a miss
        // stops the run instead of being timed as a quick search.
        if (found.node == 0)
            std::abort();
        benchmark::DoNotOptimize(found.record);
    }
}

// The node file holds at most 32766 entries: the next record may not pass 32767.
constexpr int kFull = 32766;

void BM_AddRandom(benchmark::State& state)
{
    BenchDir dir;
    const std::vector<std::string> keys = RandomKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Removing and creating the files is kept off the clock. The manager is destroyed at the
        // end of the pass with the clock running, so that part counts.
        state.PauseTiming();
        IndexManager index;
        FreshIndex(index);
        state.ResumeTiming();
        AddAll(index, keys);
    }
    // Items are keys, so the rate reported is adds per second over all passes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddRandom)->Arg(1024)->Arg(kFull)->Unit(benchmark::kMillisecond);

void BM_ExactSearchRandom(benchmark::State& state)
{
    BenchDir dir;
    const std::vector<std::string> keys = RandomKeys(static_cast<int>(state.range(0)));
    // One index is built before the loop and only searched inside it, in the order in which its
    // keys were added.
    IndexManager index;
    FreshIndex(index);
    AddAll(index, keys);
    for (auto _ : state)
        SearchAll(index, keys);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExactSearchRandom)->Arg(1024)->Arg(kFull)->Unit(benchmark::kMillisecond);

// Sorted keys make a chain: each add and search walks the whole of it.
void BM_AddSorted(benchmark::State& state)
{
    BenchDir dir;
    std::vector<std::string> keys = RandomKeys(static_cast<int>(state.range(0)));
    std::sort(keys.begin(), keys.end());
    for (auto _ : state) {
        state.PauseTiming();
        IndexManager index;
        FreshIndex(index);
        state.ResumeTiming();
        AddAll(index, keys);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// On a chain the work grows with the square of the count: 1024 keys pass about 1024 * 1023 / 2 =
// 523,776 earlier nodes and 4096 keys about 8.4 million, sixteen times the work for four times the
// keys.
BENCHMARK(BM_AddSorted)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);
// The whole file as one chain: about 5.4e8 node reads, so one pass only.
BENCHMARK(BM_AddSorted)->Arg(kFull)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ExactSearchSorted(benchmark::State& state)
{
    BenchDir dir;
    std::vector<std::string> keys = RandomKeys(static_cast<int>(state.range(0)));
    std::sort(keys.begin(), keys.end());
    IndexManager index;
    FreshIndex(index);
    // Building the chain is itself quadratic, but it happens before the loop and is not in the
    // reported time.
    AddAll(index, keys);
    for (auto _ : state)
        SearchAll(index, keys);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExactSearchSorted)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_CreateDatabase(benchmark::State& state)
{
    BenchDir dir;
    std::vector<FieldDefinition> fields;
    std::mt19937 random(7);
    for (int i = 0; i < state.range(0); ++i) {
        FieldDefinition f;
        // The random number scatters the names in key order, and the index after the underscore
        // keeps them distinct even when the same number is drawn twice.
        f.name = "F" + std::to_string(random() % 1000000) + "_" + std::to_string(i);
        f.format = "##########";
        fields.push_back(f);
    }
    for (auto _ : state)
        CreateDatabase("BIG", fields);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateDatabase)->Arg(1000)->Unit(benchmark::kMillisecond);

// A definition of distinct names: with 40,000 lines it is refused at line 32,767 (a
// database holds 32,766 fields), after the duplicate check has seen every earlier name.
void BM_ParseDefinition(benchmark::State& state)
{
    std::string text;
    // One line per field, as F7|A|A|N|0|1|@| for i = 7. The names differ by their number, so no
    // line is refused as a duplicate.
    for (int i = 1; i <= state.range(0); ++i)
        text += "F" + std::to_string(i) + "|A|A|N|0|1|@|\n";
    for (auto _ : state) {
        // A refusal ends the pass normally, so the time of the 40,000-line run is the time up to
        // the refusal. An exception of another type would still end the program.
        try {
            benchmark::DoNotOptimize(ParseDefinition(text, "BIG.def"));
        } catch (const RecfieldError&) {
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseDefinition)->Arg(1000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Opening a database before use: every node of both indexes is checked.
void BM_CheckDatabase(benchmark::State& state)
{
    BenchDir dir;
    std::vector<FieldDefinition> fields;
    for (int i = 0; i < state.range(0); ++i) {
        FieldDefinition f;
        // The numbers are not padded, so creation order is not text order: F10 sorts before F2.
        f.name = "F" + std::to_string(i);
        f.format = "##########";
        fields.push_back(f);
    }
    CreateDatabase("BIG", fields);
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckDatabase("BIG.FLD"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckDatabase)->Arg(1000)->Arg(kFull)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
