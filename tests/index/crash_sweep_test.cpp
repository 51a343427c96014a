// recfield's changes killed, or failed with a full disk, at every write they make: after
// each, `recfield check` passes and the database's files are byte for byte the old ones or
// the new ones. The faults are injected by strace on the real binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <sys/wait.h>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

const char* const kFiles[] = {"S.FLD", "S.key", "S.F1", "S.F2"};

std::map<std::string, std::string> Database()
{
    std::map<std::string, std::string> bytes;
    for (const char* name : kFiles)
        bytes[name] = FileExists(name) ? ReadFile(name) : "(missing)";
    return bytes;
}

void Restore(const std::map<std::string, std::string>& bytes)
{
    for (const auto& [name, data] : bytes)
        WriteFile(name, data);
    std::remove("S.jnl");
}

// The exit status, or 128 + the signal that ended it.
int Shell(const std::string& command)
{
    const int status = std::system((command + " >out.txt 2>err.txt </dev/null").c_str());
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return -1;
}

std::string Recfield(const std::string& arguments)
{
    return std::string("'") + RECFIELD_PATH + "' " + arguments;
}

// strace with the traced program's leak checker off: it refuses to run under ptrace.
const std::string kTraced = "ASAN_OPTIONS=detect_leaks=0 strace -f ";

bool HaveStrace() { return std::system("strace -V >/dev/null 2>&1") == 0; }

TEST(CrashSweep, EveryWriteKilledOrFailedLeavesTheOldOrTheNewDatabase)
{
    if (!HaveStrace())
        GTEST_SKIP() << "strace is not installed (scripts/bootstrap.sh installs it)";
    struct Case {
        const char* command;
    };
    const Case cases[] = {
        {"add S.FLD --name NEWFIELD --format '@@@@@@' --row 3 --col 4"},
        {"delete S.FLD CITY"},
        {"delete S.FLD NAME"}, // the root of index 2
        {"repair S.FLD"},
        {"change S.FLD CITY --name TOWN --comment Town"},  // both indexes and the record
        {"change S.FLD NAME --name FIRST"},                // the root of index 2
        {"change S.FLD ZIP --format '######' --length 6"}, // the record alone
    };
    const char* const faults[] = {"signal=SIGKILL", "error=ENOSPC"};
    TempDir dir;
    WriteFile("S.def", "NAME|A|U|Y|0|24|@@@@@@|Name\n"
                       "AGE|N|A|N|0|2|99|Age\n"
                       "CITY|A|U|N|0|20|@@@@@@@@|City\n"
                       "ZIP|A|U|N|0|5|#####|Zip\n"
                       "STREET|A|U|N|0|20|@@@@@@@@|Street\n");
    ASSERT_EQ(Shell(Recfield("create S S.def")), 0);
    const auto old_files = Database();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Restore(old_files);
        ASSERT_EQ(Shell(Recfield(c.command)), 0) << ReadFile("err.txt");
        const auto new_files = Database();
        // The writes the command makes when nothing fails: the sweep covers each of them.
        Restore(old_files);
        ASSERT_EQ(Shell(kTraced + "-e trace=pwrite64 -o trace.txt " + Recfield(c.command)), 0);
        const std::string trace = ReadFile("trace.txt");
        int writes = 0;
        for (size_t at = trace.find("pwrite64("); at != std::string::npos;
             at = trace.find("pwrite64(", at + 1))
            ++writes;
        ASSERT_GT(writes, 0);
        for (const char* fault : faults) {
            for (int n = 1; n <= writes + 1; ++n) {
                SCOPED_TRACE(testing::Message() << fault << " at write " << n << " of " << writes);
                Restore(old_files);
                const int status =
                    Shell(kTraced + "-o /dev/null -e inject=pwrite64:" + std::string(fault) +
                          ":when=" + std::to_string(n) + " " + Recfield(c.command));
                ASSERT_EQ(Shell(Recfield("check S.FLD")), 0) << ReadFile("out.txt");
                const auto after = Database();
                EXPECT_TRUE(after == old_files || after == new_files);
                EXPECT_FALSE(NameTaken("S.jnl"));
                if (n > writes) { // nothing injected: the command runs to its end
                    EXPECT_EQ(status, 0) << ReadFile("err.txt");
                    EXPECT_EQ(after, new_files);
                } else if (status == 1) { // a failure reported is a change not made
                    EXPECT_EQ(after, old_files) << ReadFile("err.txt");
                } else { // killed, or an error met after the change had ended
                    EXPECT_NE(status, 0);
                }
            }
        }
    }
}

} // namespace
} // namespace zorbix
