// A field file or a node file of more records than a key index can hold is refused by every
// command that reads one, in the opening checks' words, before its records are read: the
// files here are sparse, up to 100 times the capacity, and a command that read them would
// hold hundreds of megabytes. And `check` tells at row 26 what `recfield check` finds.
#include <filesystem>
#include <gtest/gtest.h>

#include "recfield/recfield_lib.h"
#include "run_binary.h"
#include "support/field_definition.h"
#include "support/placeholder.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::RunBinary;
using test::WriteFile;

constexpr int64_t kCapacity = 32766;

struct Database {
    test::TempDir dir;
    Database()
    {
        CreateDatabase("SAMPLE", {test::Field("NAME", "@@@@@@"), test::Field("CITY", "@@@@")});
        WriteFile("A.SCR", test::ScreenBytes({{3, "Name: " + test::Blocks(6)}}, "SAMPLE.FLD"));
        WriteFile("A.txt", "Name: \xE2\x96\x88\xE2\x96\x88\n");
    }
};

struct Command {
    const char* what;
    const char* program;
    std::vector<std::string> args;
};

const Command kCommands[] = {
    {"check", ZORBIX_PATH, {"check", "A.SCR"}},
    {"check --json", ZORBIX_PATH, {"check", "A.SCR", "--json"}},
    {"import --database", ZORBIX_PATH, {"import", "A.txt", "-o", "B.SCR", "--database", "SAMPLE.FLD"}},
    {"render --fields", ZORBIX_PATH, {"render", "A.SCR", "--to", "html", "--fields", "-o", "-"}},
    {"recfield check", RECFIELD_PATH, {"check", "SAMPLE.FLD"}},
    {"recfield list", RECFIELD_PATH, {"list", "SAMPLE.FLD"}},
    {"recfield add", RECFIELD_PATH, {"add", "SAMPLE.FLD", "--name", "ZIP", "--format", "99999"}},
    {"recfield delete", RECFIELD_PATH, {"delete", "SAMPLE.FLD", "CITY"}},
    {"recfield repair", RECFIELD_PATH, {"repair", "SAMPLE.FLD"}},
};

TEST(Capacity, AFieldFileOfMoreRecordsThanAnIndexHoldsIsRefusedByEveryCommand)
{
    for (const int64_t records : {kCapacity + 1, 100 * kCapacity}) {
        for (const Command& c : kCommands) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(records) + " records");
            Database db;
            fs::resize_file("SAMPLE.FLD", static_cast<uintmax_t>(records * 135));
            const std::string words = "SAMPLE.FLD is damaged: it holds " +
                                      std::to_string(records) + " records, more than the " +
                                      std::to_string(kCapacity) + " its key indexes can hold";
            const test::Ran ran = RunBinary(c.program, c.args);
            EXPECT_TRUE(ran.out.find(words) != std::string::npos ||
                        ran.err.find(words) != std::string::npos)
                << ran.out << ran.err;
            EXPECT_EQ(fs::file_size("SAMPLE.FLD"), static_cast<uintmax_t>(records * 135));
            if (std::string(c.what) == "import --database") {
                EXPECT_EQ(ran.status, 0); // the file is written; the problem is told
                EXPECT_TRUE(fs::exists("B.SCR"));
            } else if (std::string(c.what) == "render --fields") {
                EXPECT_EQ(ran.status, 0); // the picture, without names
                EXPECT_NE(ran.out.find("<html"), std::string::npos);
            } else {
                EXPECT_NE(ran.status, 0);
            }
            if (c.program == std::string(ZORBIX_PATH) && c.args[0] == "check" &&
                c.args.size() == 2)
                EXPECT_EQ(ran.out, "A.SCR:26:1: " + words + "\n");
        }
    }
}

// A node file can be no longer than its 32767 node numbers reach.
TEST(Capacity, ANodeFileOfMoreRecordsThanNodeNumbersReachIsRefused)
{
    Database db;
    fs::resize_file("SAMPLE.F2", static_cast<uintmax_t>(100 * 32768 * 26));
    const std::string words = "more than the 32767 an index can hold";
    for (const Command& c : {kCommands[0], kCommands[4]}) {
        SCOPED_TRACE(c.what);
        const test::Ran ran = RunBinary(c.program, c.args);
        EXPECT_NE(ran.status, 0);
        EXPECT_NE(ran.out.find("SAMPLE.F2 is damaged: it holds 3276800 records, " + words),
                  std::string::npos)
            << ran.out << ran.err;
    }
}

// What recfield check finds of the indexes against the records, check tells at row 26.
TEST(Capacity, CheckTellsTheIndexFaultsRecfieldCheckFinds)
{
    Database db;
    FieldRecord extra = MakeFieldRecord(test::Field("ZIP", "99999"), "SAMPLE", 3);
    WriteFile("SAMPLE.FLD", ReadFile("SAMPLE.FLD") + extra.Bytes()); // in use, in no index
    const test::Ran recfield = RunBinary(RECFIELD_PATH, {"check", "SAMPLE.FLD"});
    ASSERT_EQ(recfield.status, 1);
    ASSERT_EQ(recfield.out,
              "SAMPLE.key index 1: field record 3 (ZIP) has no entry\n"
              "SAMPLE.key index 2: field record 3 (ZIP) has no entry\n");
    const test::Ran check = RunBinary(ZORBIX_PATH, {"check", "A.SCR"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "A.SCR:26:1: SAMPLE.key index 1: field record 3 (ZIP) has no entry\n"
                         "A.SCR:26:1: SAMPLE.key index 2: field record 3 (ZIP) has no entry\n");
}

} // namespace
} // namespace zorbix
