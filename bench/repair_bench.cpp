// recfield repair against recfield create for the largest database (32,765 fields): the
// rebuild must take at most three times as long as making the database. Prints both times
// (the median of a few runs each) and the goal's line, met or not.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_dir.h"
#include "recfield/recfield_lib.h"

namespace {

using namespace zorbix;
using Clock = std::chrono::steady_clock;

constexpr int kFields = 32765;
constexpr int kRuns = 3;
constexpr double kGoal = 3.0;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    BenchDir dir;
    std::vector<FieldDefinition> fields;
    for (int i = 0; i < kFields; ++i) {
        FieldDefinition f;
        f.name = "F" + std::to_string((i * 7919) % 100000) + "_" + std::to_string(i);
        f.format = "##########";
        fields.push_back(f);
    }
    std::vector<double> create, repair;
    for (int run = 0; run < kRuns; ++run) {
        for (const char* name : {"BIG.FLD", "BIG.key", "BIG.F1", "BIG.F2"})
            std::filesystem::remove(name);
        Clock::time_point start = Clock::now();
        CreateDatabase("BIG", fields);
        create.push_back(Seconds(start));
        start = Clock::now();
        if (RepairDatabase("BIG.FLD") != kFields)
            return 2;
        repair.push_back(Seconds(start));
    }
    const double made = Median(create), rebuilt = Median(repair);
    std::printf("create %d fields: %.3f s (median of %d)\n", kFields, made, kRuns);
    std::printf("repair %d fields: %.3f s (median of %d), %.2f times create\n", kFields, rebuilt,
                kRuns, rebuilt / made);
    const bool met = rebuilt <= kGoal * made;
    std::printf("recfield repair at most %.0f times recfield create: %s (%.2f)\n", kGoal,
                met ? "met" : "not met", rebuilt / made);
    return 0;
}
