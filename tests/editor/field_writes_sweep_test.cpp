// The editor's commands that write several field records, killed or failing with a full
// disk at each write they make (the real runner under strace): after each run, opening the
// database finds the records of before or of after the command, and the recovery file holds
// a design with the fields' places of one of those two states, so that taking it back (Y)
// makes the design, the field map and the records agree; without a recovery file the
// records are as before (or as the saved screen file shows them). The screen file that
// Default Screen writes (and its undo gives back) and the records are found as a pair: both
// of before or both of after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "fielddb/database_check.h"
#include "formats/recovery_file.h"
#include "formats/screen_file.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "platform/state_folder.h"
#include "editor/recovery.h"
#include "recfield/recfield_lib.h"
#include "support/field_definition.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::ReadFile;
using test::WriteFile;

constexpr char kBlock = '\xDB';
const char* const kFiles[] = {"T.FLD", "T.key", "T.F1", "T.F2"};

// The fields' places as the records hold them.
std::vector<RecoveredPosition> RecordPlaces()
{
    std::vector<RecoveredPosition> places;
    const RecordFile fld = RecordFile::Open("T.FLD", 135, RecordFile::Mode::ReadOnly);
    for (int64_t n = 1; n <= fld.Records(); ++n) {
        const std::string record = fld.Read(n);
        if (record[0] == 'U')
            places.push_back({static_cast<int16_t>(n), record.substr(77, 4)});
    }
    return places;
}

struct State {
    DesignLines lines;
    std::vector<RecoveredPosition> places;
    bool operator==(const State&) const = default;
};

int Shell(const std::string& command)
{
    const int status = std::system((command + " >out.txt 2>err.txt </dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveStrace() { return std::system("strace -V >/dev/null 2>&1") == 0; }

// Each syscall's calls in an strace log, by name.
std::map<std::string, int> Calls(const std::string& log)
{
    std::map<std::string, int> calls;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos)
            end = log.size();
        std::string line = log.substr(at, end - at);
        at = end + 1;
        size_t start = line.find_first_not_of("0123456789 ");
        if (start == std::string::npos)
            continue;
        const size_t paren = line.find('(', start);
        if (paren != std::string::npos)
            ++calls[line.substr(start, paren - start)];
    }
    return calls;
}

TEST(CrashSweep, EveryFieldWriteOfTheEditorKilledOrFailedKeepsDesignAndRecordsInStep)
{
    if (!HaveStrace())
        GTEST_SKIP() << "strace is not installed (scripts/bootstrap.sh installs it)";
    test::TempDir dir;
    const std::string state = dir.Path() + "/state";
    // NAME, CITY, STATE and PHONE under each other from row 5, labels in columns 4-9.
    const std::vector<std::pair<std::string, std::string>> defs = {
        {"NAME", "##########"}, {"CITY", "########"}, {"STATE", "##"}, {"PHONE", "######"}};
    std::vector<FieldDefinition> fields;
    DesignLines d0;
    for (int row = 1; row <= 25; ++row)
        d0[static_cast<size_t>(row)] = std::string(80, ' ');
    for (size_t i = 0; i < defs.size(); ++i) {
        FieldDefinition f = test::Field(defs[i].first, defs[i].second);
        f.row = 5 + static_cast<int>(i);
        f.col = 20;
        fields.push_back(f);
        std::string& line = d0[static_cast<size_t>(f.row)];
        line.replace(3, defs[i].first.size() + 1, defs[i].first + ":");
        line.replace(19, defs[i].second.size(), std::string(defs[i].second.size(), kBlock));
    }
    CreateDatabase("T", fields);
    const std::vector<RecoveredPosition> p0 = RecordPlaces();
    const std::string here = CurrentFolder();
    const std::string recovery = RecoveryFileName(here, "T.FLD");
    {
        const StateFolder folder(state);
        folder.Write(recovery, EncodeRecovery({here, "T.FLD", d0, true, p0}));
    }
    std::map<std::string, std::string> start;
    for (const char* name : kFiles)
        start[name] = ReadFile(name);
    const std::string kept_path = state + "/" + recovery;
    start[kept_path] = ReadFile(kept_path);

    auto restore = [&](bool moved) {
        for (const auto& [name, bytes] : start)
            WriteFile(name, bytes);
        std::remove("T.jnl");
        std::remove("T.SCR");
        if (moved) { // the records lost their places after the design was kept
            RecordFile fld = RecordFile::Open("T.FLD", 135, RecordFile::Mode::ReadWrite);
            for (int n = 1; n <= 4; ++n) {
                std::string record = fld.Read(n);
                record.replace(77, 4, "0 0 ");
                fld.Write(n, record);
            }
        }
    };
    auto kept = [&]() -> std::optional<State> {
        if (!FileExists(kept_path))
            return std::nullopt;
        const auto design = DecodeRecovery(ReadFile(kept_path));
        EXPECT_TRUE(design.has_value() && design->with_positions);
        if (!design)
            return std::nullopt;
        return State{design->lines, design->positions};
    };
    const std::string runner = std::string("'") + FIELD_WRITES_RUNNER + "' ";
    const std::string traced = "ASAN_OPTIONS=detect_leaks=0 strace -f ";
    const char* const commands[] = {"insert-line",
                                    "delete-line",
                                    "insert-column",
                                    "delete-column",
                                    "insert-column-inside",
                                    "delete-column-inside",
                                    "center-line",
                                    "insert-typing",
                                    "del-pull",
                                    "copy-above",
                                    "insert-field-over",
                                    "default-screen",
                                    "default-screen-over",
                                    "default-screen-undo",
                                    "default-screen-redo",
                                    "undo",
                                    "redo",
                                    "recover",
                                    "cut",
                                    "cut-paste"};
    // An old T.SCR with a record past 26 that Default Screen replaces (and undo gives back).
    const std::string old_scr =
        ScreenFileBytes(d0, "T.FLD") + "record 27" + std::string(71, ' ') + "\x1A";
    const std::vector<std::string> with_scr = {"default-screen-over", "default-screen-redo"};
    std::map<std::string, std::pair<State, std::vector<RecoveredPosition>>> finishes;
    std::map<std::string, std::string> finish_scr; // T.SCR after each, "" for none
    std::map<std::string, std::map<std::string, int>> counts; // each command's writes
    // Undo and redo follow an Insert Column, a paste follows a cut: the state between is one
    // of theirs too.
    const std::map<std::string, std::string> between = {
        {"undo", "insert-column"},
        {"redo", "insert-column"},
        {"cut-paste", "cut"},
        {"default-screen-undo", "default-screen"},
        {"default-screen-redo", "default-screen-over"}};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        const bool moved = std::string(command) == "recover";
        const bool scr = std::find(with_scr.begin(), with_scr.end(), command) != with_scr.end();
        const std::string run = runner + command + " '" + state + "'";
        auto start_over = [&] {
            restore(moved);
            if (scr)
                WriteFile("T.SCR", old_scr);
        };
        start_over();
        const std::vector<RecoveredPosition> before = RecordPlaces();
        const std::string scr_before = ReadFile("T.SCR");
        ASSERT_EQ(Shell(run), 0) << ReadFile("err.txt");
        const std::vector<RecoveredPosition> after = RecordPlaces();
        const std::string scr_after = ReadFile("T.SCR");
        finish_scr[command] = scr_after;
        std::optional<State> finished = kept();
        if (!finished) { // saved: the screen file holds the design
            ASSERT_TRUE(FileExists("T.SCR"));
            finished = State{SplitScreenFile(ReadFile("T.SCR")).lines, after};
        }
        EXPECT_EQ(finished->places, after);
        const State old{d0, p0};
        if (!moved && std::string(command) != "undo" &&
            std::string(command) != "default-screen-undo") {
            EXPECT_NE(*finished, old) << "the command changed nothing";
        }
        finishes[command] = {*finished, after};
        std::vector<State> states = {old, *finished};
        std::vector<std::vector<RecoveredPosition>> placings = {before, after};
        using Pair = std::pair<std::string, std::vector<RecoveredPosition>>;
        std::vector<Pair> pairs = {{scr_before, before}, {scr_after, after}};
        if (const auto it = between.find(command); it != between.end()) {
            states.push_back(finishes.at(it->second).first);
            placings.push_back(finishes.at(it->second).second);
            pairs.push_back({finish_scr.at(it->second), finishes.at(it->second).second});
        }
        auto one_of = [](const auto& all, const auto& x) {
            return std::find(all.begin(), all.end(), x) != all.end();
        };
        // The writes it makes when nothing fails: the sweep covers each of them.
        start_over();
        ASSERT_EQ(Shell(traced +
                        "-e trace=pwrite64,write,unlink,unlinkat,rename,renameat,renameat2,linkat "
                        "-o trace.txt " +
                        run),
                  0);
        const std::map<std::string, int> calls = Calls(ReadFile("trace.txt"));
        counts[command] = calls;
        ASSERT_GT(calls.count("pwrite64") ? calls.at("pwrite64") : 0, 0);
        // Each write, and each rename, link and removal that makes a file visible or takes one
        // away (the recovery file, the journal, the screen file).
        for (const char* call :
             {"pwrite64", "write", "unlink", "unlinkat", "rename", "renameat", "renameat2", "linkat"}) {
            const int writes = calls.count(call) ? calls.at(call) : 0;
            for (const char* fault : {"signal=SIGKILL", "error=ENOSPC"}) {
                // A failed first command is its own sweep's: after it the keys go on (a paste
                // of what the failed cut had copied), which is no state of this one.
                int first = 1;
                if (const auto it = between.find(command);
                    it != between.end() && std::string(fault) == "error=ENOSPC") {
                    const auto& earlier = counts.at(it->second);
                    first += earlier.count(call) ? earlier.at(call) : 0;
                }
                for (int n = first; n <= writes + 1; ++n) {
                    SCOPED_TRACE(testing::Message()
                                 << fault << " at " << call << " " << n << " of " << writes);
                    start_over();
                    Shell(traced + "-o /dev/null -e inject=" + call + ":" + fault +
                          ":when=" + std::to_string(n) + " " + run);
                    // The next start: the database is opened as the program opens it.
                    ASSERT_EQ(OpeningFault("T.FLD"), "");
                    EXPECT_FALSE(FileExists("T.jnl"));
                    const std::vector<RecoveredPosition> records = RecordPlaces();
                    EXPECT_TRUE(one_of(placings, records));
                    EXPECT_TRUE(one_of(pairs, Pair{ReadFile("T.SCR"), records}))
                        << "the screen file and the records of different states";
                    const std::optional<State> offered = kept();
                    if (offered)
                        EXPECT_TRUE(one_of(states, *offered))
                            << "a design that agrees with no state of the command is offered";
                    else
                        // the unsaved design is lost unless a screen file holds it
                        EXPECT_TRUE(FileExists("T.SCR") &&
                                    one_of(states, State{SplitScreenFile(ReadFile("T.SCR")).lines,
                                                         records}))
                            << "no design offered, and no screen file holds the design";
                }
            }
        }
    }
}

} // namespace
} // namespace zorbix
