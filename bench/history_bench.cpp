// Undo and redo through the editor loop: 10,000 mixed edits on a database with placed
// fields, then every kept step undone and redone. Reports the time per step (p99) and the
// memory the history takes at its peak.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "bench_dir.h"
#include "editor/edit_screen.h"
#include "editor/program_database.h"
#include "recfield/recfield_lib.h"
#include "support/scripted_keyboard.h"
#include "video/console.h"
#include "video/keyboard.h"

namespace {

using namespace zorbix;
using Clock = std::chrono::steady_clock;

enum Kind { kEdit, kUndo, kRedo, kType, kInside = -1, kMove = -2 };

// The keys of the run; `starts` marks the first key of each step, with its kind.
struct Script {
    std::vector<Key> keys;
    std::vector<int> kind; // the step's Kind on its first key, kInside after, kMove alone
    void Add(Kind k, std::initializer_list<Key> step)
    {
        bool first = true;
        for (Key key : step) {
            keys.push_back(key);
            kind.push_back(first ? k : kInside);
            first = false;
        }
    }
};

Script MixedEdits(int edits)
{
    std::mt19937 random(20261223);
    Script s;
    for (int i = 0; i < edits; ++i) {
        // A move first, somewhere on the design, so that edits touch many rows.
        const Key moves[] = {kUp, kDown, kLeft, kRight, kTab};
        s.keys.push_back(moves[random() % 5]);
        s.kind.push_back(kMove); // a move is not an edit
        const int pick = static_cast<int>(random() % 100);
        const auto ch = static_cast<uint8_t>('A' + random() % 26);
        if (pick < 50)
            s.Add(kType, {Char(ch)});
        else if (pick < 58)
            s.Add(kEdit, {kIns, Char(ch), kIns});
        else if (pick < 64)
            s.Add(kEdit, {kDel});
        else if (pick < 70)
            s.Add(kEdit, {kBackspace});
        else if (pick < 74)
            s.Add(kEdit, {kCtrlBackspace});
        else if (pick < 78)
            s.Add(kEdit, {kF9});
        else if (pick < 84)
            s.Add(kEdit, {kF2, Char('N'), kEnter, kEnter}); // place a field at the cursor
        else if (pick < 87)
            s.Add(kEdit, {kF4});
        else if (pick < 89)
            s.Add(kEdit, {kF1, Char('2'), Char('1')}); // copy of above line
        else if (pick < 91)
            s.Add(kEdit, {kF1, Char('2'), Char('2')}); // centre
        else if (pick < 93)
            s.Add(kEdit, {kF1, Char('2'), Char('3')}); // insert line
        else if (pick < 95)
            s.Add(kEdit, {kF1, Char('2'), Char('4')}); // delete line
        else if (pick < 97)
            s.Add(kEdit, {kF1, Char('2'), Char('5')}); // insert column
        else if (pick < 99)
            s.Add(kEdit, {kF1, Char('2'), Char('6')}); // delete column
        else
            s.Add(kEdit,
                  {kF1, Char('3'), Char('1'), Char('Y'), kRight, kRight, kDown, kEnter, kEnter});
    }
    return s;
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

FieldDefinition Field(const std::string& name, int width)
{
    FieldDefinition f;
    f.name = name;
    f.length = width;
    f.format = std::string(static_cast<size_t>(width), '#');
    return f;
}

void BM_TenThousandEditsUndoneAndRedone(benchmark::State& state)
{
    BenchDir dir;
    std::vector<FieldDefinition> fields;
    for (int i = 0; i < 20; ++i)
        fields.push_back(Field("N" + std::to_string(100 + i), 3 + i % 12));
    CreateDatabase("BENCH", fields);
    const int edits = 10000;
    for (auto _ : state) {
        Screen screen;
        ScriptedKeyboard keyboard;
        Console console(screen, keyboard);
        Program p(console);
        p.files.indexes.IndexOpen(1, "BENCH.FLD");
        p.files.indexes.IndexOpen(2, "BENCH.FLD");
        p.files.database =
            RecordFile::Open("BENCH.FLD", kFieldRecordLength, RecordFile::Mode::ReadWrite);
        p.database_name = "BENCH.FLD";
        ReloadFieldTable(p);

        Script s = MixedEdits(edits);
        // Every kept step undone, then redone; the extra keys only ring the bell.
        for (size_t i = 0; i < History::kMaxSteps + 10; ++i)
            s.Add(kUndo, {kCtrlZ});
        for (size_t i = 0; i < History::kMaxSteps + 10; ++i)
            s.Add(kRedo, {kCtrlY});
        for (Key k : s.keys)
            keyboard.Push(k);

        std::vector<double> times[4];
        size_t reads = 0, peak_bytes = 0;
        int open = -1;
        Clock::time_point started;
        keyboard.on_read = [&](const Screen&) {
            const auto now = Clock::now();
            peak_bytes = std::max(peak_bytes, p.changes.history.Bytes());
            const int kind = reads < s.kind.size() ? s.kind[reads] : kMove;
            if (open >= 0 && kind != kInside) { // the step before ends here
                times[open].push_back(
                    std::chrono::duration<double, std::micro>(now - started).count());
                open = -1;
            }
            if (kind >= 0) {
                open = kind;
                started = now;
            }
            ++reads;
        };
        try {
            EditScreen(p);
        } catch (const ScriptEnd&) {
        }
        std::vector<double> edits_all = times[kEdit];
        edits_all.insert(edits_all.end(), times[kType].begin(), times[kType].end());
        state.counters["edit_p99_us"] = Percentile(edits_all, 0.99);
        state.counters["typing_p99_us"] = Percentile(times[kType], 0.99);
        state.counters["undo_p99_us"] = Percentile(times[kUndo], 0.99);
        state.counters["redo_p99_us"] = Percentile(times[kRedo], 0.99);
        state.counters["undo_max_us"] = Percentile(times[kUndo], 1.0);
        state.counters["steps_kept"] = static_cast<double>(p.changes.history.UndoSteps());
        state.counters["history_peak_MiB"] = static_cast<double>(peak_bytes) / (1 << 20);
        state.counters["bells"] = screen.bells;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["max_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    }
}
BENCHMARK(BM_TenThousandEditsUndoneAndRedone)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
