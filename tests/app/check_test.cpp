// `zorbix check` run as CI would run it: no terminal, a screen file and its database.
#include <filesystem>
#include <gtest/gtest.h>

#include "recfield/recfield_lib.h"
#include "run_binary.h"
#include "support/field_definition.h"
#include "support/hostile_folder.h"
#include "support/placeholder.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

namespace fs = std::filesystem;
using test::Blocks;
using test::ReadFile;
using test::RunBinary;
using test::WriteFile;

// The field's format is `width` times '#', so a sound design holds exactly `width` blocks starting
// at `row`, `col`, both counted from 1. Row 0 and column 0 stand for a field that is not placed,
// as ZIP is in the databases below.
FieldDefinition Placed(const std::string& name, int width, int row, int col)
{
    FieldDefinition f = test::Field(name, std::string(static_cast<size_t>(width), '#'));
    f.row = row;
    f.col = col;
    return f;
}

// SAMPLE.FLD with NAME at 5,20 (10 wide), CITY at 6,20 (5) and ZIP not placed.
struct CheckFixture {
    // `dir` is constructed before this body runs, although it is declared last, so the temporary
    // folder is in place when CreateDatabase writes under a relative name.
    CheckFixture()
    {
        CreateDatabase("SAMPLE", {Placed("NAME", 10, 5, 20), Placed("CITY", 5, 6, 20),
                                  Placed("ZIP", 5, 0, 0)});
    }
    // Checks A.SCR holding `lines` and `database`; the folder must stay as it was.
    test::Ran Check(const std::map<int, std::string>& lines, std::vector<std::string> args = {},
                    const std::string& database = "SAMPLE.FLD")
    {
        // The screen file is written before the snapshot is taken, so a difference between the two
        // snapshots can only come from the command. Files that a test wrote or damaged earlier
        // belong to the first snapshot too.
        WriteFile("A.SCR", test::ScreenBytes(lines, database));
        const auto before = test::FolderSnapshot(".");
        // Inserted at the front, so the caller's options follow the file name: {"--json"} runs as
        // `check A.SCR --json`.
        args.insert(args.begin(), {"check", "A.SCR"});
        const test::Ran ran = RunBinary(ZORBIX_PATH, args);
        EXPECT_EQ(test::FolderSnapshot("."), before); // nothing written
        return ran;
    }
    test::TempDir dir;
};

// On row 5, 13 blanks and the 6 characters of "Name: " fill columns 1 to 19, so the 10 blocks
// start at column 20, where NAME is placed. On row 6, 19 blanks bring CITY's 5 blocks to column 20
// as well.
const std::map<int, std::string> kSound = {{5, std::string(13, ' ') + "Name: " + Blocks(10)},
                                           {6, std::string(19, ' ') + Blocks(5)}};
// A note has no place on the design, hence 0:0, and does not raise the exit status: the design in
// step with its database prints this line and still ends with 0.
const std::string kZipNote = "A.SCR:0:0: note: field ZIP (record 3) is not on the design\n";

TEST(CheckCommand, ProblemsOneALineInRowAndColumnOrder)
{
    struct Case {
        const char* what;
        std::map<int, std::string> lines;
        int status;
        std::string out;
    };
    // In the second case the "x" takes column 1 of row 2, so the stray blocks start at column 2.
    // Row 5 has 8 blocks for a format of 10, and row 6 has no line at all, which leaves CITY
    // without a placeholder. The note comes after the problems although its row 0 would sort
    // first.
    const Case cases[] = {
        {"in step", kSound, 0, kZipNote},
        {"all at once",
         {{2, "x" + Blocks(3)}, {5, std::string(19, ' ') + Blocks(8)}},
         1,
         "A.SCR:2:2: 3 blocks here are no field's placeholder: no field's Row Pos and Col Pos "
         "point at them\n"
         "A.SCR:5:20: the placeholder of field NAME (record 1) is 8 blocks long, its format 10 "
         "characters\n"
         "A.SCR:6:20: field CITY (record 2) is placed here, but the design holds no placeholder "
         "here\n" +
             kZipNote},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so no case sees the screen file or database of the one before.
        CheckFixture f;
        const test::Ran ran = f.Check(c.lines);
        EXPECT_EQ(ran.status, c.status);
        EXPECT_EQ(ran.out, c.out);
        EXPECT_EQ(ran.err, "");
    }
}

// Default Screen writes SAMPLE.SCR as 2000 bytes of lines: it is SAMPLE.FLD's, as Load
// takes it, and a placeholder that F2 cut at column 80 is whole.
TEST(CheckCommand, AScreenFileOfLinesOnlyIsItsBaseNamesDatabase)
{
    test::TempDir dir;
    // CITY is 15 wide but starts at column 71, which leaves 71 to 80, or 10 columns. The 10 blocks
    // drawn below are therefore its whole placeholder, where a field further left would be
    // reported as too short.
    CreateDatabase("SAMPLE", {Placed("NAME", 10, 5, 20), Placed("CITY", 15, 6, 71)});
    std::string lines = test::ScreenBytes(
        {{5, std::string(19, ' ') + Blocks(10)}, {6, std::string(70, ' ') + Blocks(10)}}, "");
    // 25 rows of 80 bytes make 2000, so the cut leaves no record 26. The database can then only be
    // found through the base name of SAMPLE.SCR.
    lines.resize(2000);
    WriteFile("SAMPLE.SCR", lines);
    const test::Ran ran = RunBinary(ZORBIX_PATH, {"check", "SAMPLE.SCR"});
    EXPECT_EQ(ran.status, 0) << ran.out;
    // Both fields are placed, so there is not even a note to print.
    EXPECT_EQ(ran.out, "");
}

TEST(CheckCommand, JsonForScripts)
{
    CheckFixture f;
    // Row 6 is left out, so that CITY gives a problem and ZIP a note, and both arrays of the
    // document have an entry to compare.
    const test::Ran ran = f.Check({{5, std::string(19, ' ') + Blocks(10)}}, {"--json"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.out,
              "{\n  \"file\": \"A.SCR\",\n  \"problems\": [\n"
              "    {\"row\": 6, \"column\": 20, \"field\": \"CITY\", \"record\": 2, \"text\": "
              "\"field CITY (record 2) is placed here, but the design holds no placeholder "
              "here\"}\n  ],\n  \"notes\": [\n"
              "    {\"row\": 0, \"column\": 0, \"field\": \"ZIP\", \"record\": 3, \"text\": "
              "\"field ZIP (record 3) is not on the design\"}\n  ]\n}\n");
}

// A script that asked for JSON gets one document on standard output whatever went wrong,
// and the one line of why on standard error as without --json.
TEST(CheckCommand, JsonEvenWhenTheCheckCannotBeDone)
{
    // An empty `error` means that the exact text is not compared, only the shape of the document
    // and the exit status.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string file, error; // file: a JSON value
    };
    // Status 1 is for a file that cannot be used, 2 for bad usage. `file` is null when the
    // arguments do not come down to one screen file, but a wrong option beside a single name still
    // reports that name. The last name holds a quote, a line end and an escape byte, which have to
    // arrive escaped in the JSON value.
    const Case cases[] = {
        {{"missing.SCR", "--json"},
         1,
         "\"missing.SCR\"",
         "Cannot open missing.SCR: No such file or directory"},
        {{"--json", "SHORT.SCR"}, 1, "\"SHORT.SCR\"", ""},
        {{"DIR.SCR", "--json"}, 1, "\"DIR.SCR\"", "Cannot open DIR.SCR: not a regular file"},
        {{"--json"}, 2, "null", "check takes one screen file"},
        {{"A.SCR", "B.SCR", "--json"}, 2, "null", "check takes one screen file"},
        {{"--bogus", "A.SCR", "--json"}, 2, "\"A.SCR\"", "unknown option --bogus"},
        {{"A.SCR", "--json", "--database="}, 2, "\"A.SCR\"", "--database needs a file name"},
        {{"A.SCR", "--json", "--database"}, 2, "\"A.SCR\"", "--database needs a value"},
        {{"q\"\n\x1b.SCR", "--json"},
         1,
         "\"q\\\"\\u000a\\u001b.SCR\"",
         "Cannot open q\"\n\x1b.SCR: No such file or directory"},
    };
    test::TempDir dir;
    WriteFile("SHORT.SCR", std::string(100, ' '));
    fs::create_directory("DIR.SCR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "check");
        const test::Ran ran = RunBinary(ZORBIX_PATH, args);
        EXPECT_EQ(ran.status, c.status);
        const std::string head = "{\n  \"file\": " + c.file + ",\n  \"error\": \"";
        ASSERT_TRUE(ran.out.starts_with(head)) << ran.out;
        EXPECT_TRUE(ran.out.ends_with("\"\n}\n")) << ran.out;
        // The four line ends are those after the opening brace, the file line, the error line and
        // the closing brace. A line end of the file name copied raw into the document would raise
        // the count.
        EXPECT_EQ(std::count(ran.out.begin(), ran.out.end(), '\n'), 4) << ran.out;
        // The error whose text holds a line end is left out here: the document has it escaped, so
        // the raw text would not match.
        if (!c.error.empty() && c.error.find('\n') == std::string::npos) {
            EXPECT_EQ(ran.out, head + c.error + "\"\n}\n");
            EXPECT_TRUE(ran.err.starts_with("zorbix: " + c.error + "\n")) << ran.err;
        }
        // Comparing the two truth values tests both directions: bad usage must end with the hint,
        // and a file that cannot be used must not.
        EXPECT_EQ(ran.err.ends_with("Try 'zorbix --help'.\n"), c.status == 2) << ran.err;
    }
}

// What record 26 names comes from a file: only a sound .FLD of the screen file's folder,
// read and never written, is looked at.
TEST(CheckCommand, TheDatabaseIsOneOfTheFolderAndItsFaultsAreTold)
{
    test::Decoy decoy(135);
    // `damage` runs in the folder of a finished fixture and changes one thing there. `says` is a
    // piece of the expected output, not the whole of it.
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string database; // record 26
        std::string says;
    };
    const Case cases[] = {
        {"not there", [] { fs::remove("SAMPLE.FLD"); }, "SAMPLE.FLD",
         "A.SCR:26:1: SAMPLE.FLD is not a regular file of the screen file's folder\n"},
        {"named by no record: A.SCR's own A.FLD, as Load takes it", [] {}, "",
         "A.SCR:26:1: A.FLD is not a regular file of the screen file's folder\n"},
        {"a path out of the folder", [] {}, "../" + fs::path(decoy.victim).filename().string(),
         "is not the name of a .FLD file of the screen file's folder\n"},
        {"a link",
         [&] { fs::remove("SAMPLE.FLD"), fs::create_symlink(decoy.victim, "SAMPLE.FLD"); },
         "SAMPLE.FLD", "SAMPLE.FLD is not a regular file of the screen file's folder\n"},
        {"a FIFO", [] { fs::remove("SAMPLE.FLD"), mkfifo("SAMPLE.FLD", 0600); }, "SAMPLE.FLD",
         "SAMPLE.FLD is not a regular file of the screen file's folder\n"},
        {"a partial record", [] { WriteFile("SAMPLE.FLD", ReadFile("SAMPLE.FLD") + "x"); },
         "SAMPLE.FLD", "is not a whole number of 135-byte records\n"},
        {"a damaged index", [] { WriteFile("SAMPLE.key", std::string(872, '\xFF')); }, "SAMPLE.FLD",
         "SAMPLE.key"},
        {"an unfinished change", [] { WriteFile("SAMPLE.jnl", "ZORBIX JOURNAL 1"); }, "SAMPLE.FLD",
         "SAMPLE.jnl holds a change of "}, // told, never rolled back by a check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckFixture f;
        c.damage();
        // Read after the damage and just before the check, so that a write through the link or the
        // path out of the folder would show as a difference afterwards.
        const std::string decoy_bytes = ReadFile(decoy.victim);
        // The design itself is sound, so whatever is reported comes from the database. Check also
        // compares the folder before and after, which is what shows that SAMPLE.jnl and the
        // damaged index are left as they were.
        const test::Ran ran = f.Check(kSound, {}, c.database);
        EXPECT_EQ(ran.status, 1);
        EXPECT_NE(ran.out.find(c.says), std::string::npos) << ran.out;
        // A sound SAMPLE.FLD would give the note on ZIP. Its absence shows that the design was not
        // compared with the fields.
        EXPECT_EQ(ran.out.find("note:"), std::string::npos) << ran.out; // no fields looked at
        EXPECT_EQ(ran.out.rfind("A.SCR:26:1: ", 0), 0u) << ran.out;
        EXPECT_EQ(ReadFile(decoy.victim), decoy_bytes);
    }
}

TEST(CheckCommand, DatabaseGivenOnTheCommandLine)
{
    CheckFixture f;
    fs::create_directory("db");
    CreateDatabase("db/OTHER",
                   {Placed("NAME", 10, 5, 20), Placed("CITY", 5, 6, 20), Placed("ZIP", 5, 0, 0)});
    // Record 26 is empty here, which by itself would lead to A.FLD, a file that does not exist.
    // The clean result therefore comes from the option, which may name a file in another folder
    // where record 26 may not.
    const test::Ran ran = f.Check(kSound, {"--database", "db/OTHER.FLD"}, "");
    EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
    EXPECT_EQ(ran.out, kZipNote);
    // The same option in its `=` form. A database that cannot be opened is told as a problem at
    // row 26 on standard output with status 1, not as bad usage.
    const test::Ran missing = f.Check(kSound, {"--database=db/NONE.FLD"}, "");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "A.SCR:26:1: Cannot open db/NONE.FLD: not a regular .FLD file\n");
}

TEST(CheckCommand, ControlBytesOfAFieldNameReachNoTerminal)
{
    test::TempDir dir;
    CreateDatabase("SAMPLE", {Placed("A\x1b]0;owned\x07", 3, 4, 1)});
    WriteFile("A.SCR", test::ScreenBytes({}, "SAMPLE.FLD"));
    const test::Ran ran = RunBinary(ZORBIX_PATH, {"check", "A.SCR"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.out, "A.SCR:4:1: field A\\x1B]0;owned\\x07 (record 1) is placed here, but the "
                       "design holds no placeholder here\n");
    const test::Ran json = RunBinary(ZORBIX_PATH, {"check", "A.SCR", "--json"});
    EXPECT_NE(json.out.find("\"field\": \"A\\u001b]0;owned\\u0007\""), std::string::npos)
        << json.out;
}

TEST(CheckCommand, UsageAndUnreadableFiles)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // A.SCR and B.SCR do not exist in this folder, yet those cases end with 2: bad usage is found
    // before a file is opened. Only the last two cases get as far as the file and end with 1.
    const Case cases[] = {
        {{"check"}, 2, "check takes one screen file"},
        {{"check", "A.SCR", "B.SCR"}, 2, "check takes one screen file"},
        {{"check", "A.SCR", "--database"}, 2, "--database needs a value"},
        {{"check", "A.SCR", "--database="}, 2, "--database needs a file name"},
        {{"check", "A.SCR", "--colour"}, 2, "unknown option --colour"},
        {{"check", "NONE.SCR"}, 1, "Cannot open NONE.SCR"},
        {{"check", "SHORT.SCR"}, 1, "SHORT.SCR is not a screen file"},
    };
    test::TempDir dir;
    WriteFile("SHORT.SCR", "abc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const test::Ran ran = RunBinary(ZORBIX_PATH, c.args);
        EXPECT_EQ(ran.status, c.status);
        // Without --json, a check that cannot be done prints nothing to standard output, so a
        // script never takes the message for a problem line.
        EXPECT_EQ(ran.out, "");
        EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
    }
}

} // namespace
} // namespace zorbix
