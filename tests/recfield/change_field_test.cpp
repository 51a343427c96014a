// Changing a field where it stands: the record keeps its number and place, both key indexes
// follow a new name, and a placed field's placeholder is kept unless --force says otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "formats/field_record.h"
#include "formats/screen_file.h"
#include "platform/files.h"
#include "recfield/recfield_lib.h"
#include "support/field_definition.h"
#include "support/placeholder.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::Blocks;
using test::Field;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// S.FLD: NAME (unplaced), CITY placed at row 5, column 10 with 20 blocks, AGE.
void MakeDatabase()
{
    // The order of the list below gives the record numbers: NAME is 1, CITY 2 and AGE 3. The tests
    // rely on these numbers.
    FieldDefinition city = Field("CITY", std::string(20, '@'), "City");
    city.row = 5;
    city.col = 10;
    CreateDatabase("S", {Field("NAME", "@@@@@@@@"), city, Field("AGE", "99")});
}

// Records count from 1 and are 135 bytes long, so Record(2) takes the 135 bytes starting at offset
// (2 - 1) * 135 = 135.
FieldRecord Record(int n)
{
    return FieldRecord(ReadFile("S.FLD").substr(static_cast<size_t>(n - 1) * kFieldRecordLength,
                                                kFieldRecordLength));
}

// The index's entries as "KEY=record", blanks around the keys stripped.
std::vector<std::string> Entries(int n)
{
    // The entries stay in the order ListIndex gives, so comparing the vectors checks the sorting
    // as well as the contents.
    std::vector<std::string> entries;
    for (const IndexEntry& e : ListIndex("S.FLD", n))
        entries.push_back(Stripped(e.key) + "=" + std::to_string(e.record_number));
    return entries;
}

TEST(ChangeField, ChangesTheRecordWhereItStandsAndTheIndexesFollowTheName)
{
    // Members of change that are left unset mean "keep the old value"; the checks below depend on
    // that to know which slots must stay the same.
    struct Case {
        const char* what;
        FieldChange change;
        const char* field;
        std::vector<std::string> index1, index2; // afterwards
    };
    FieldChange rename;
    rename.name = "TOWN";
    // Sets everything except the name and the format, so both indexes must come out as they were.
    FieldChange values;
    values.comment = "Where";
    values.type = "N";
    values.field_case = "L";
    values.key = "Y";
    values.decimals = 2;
    values.length = 7;
    // NAME has no place on the design, so shrinking its format from 8 to 4 characters needs no
    // --force. The same kind of change to CITY is refused in the next test.
    FieldChange unplaced_format;
    unplaced_format.format = "@@@@";
    FieldChange same_width;
    same_width.format = std::string(20, '#'); // the placeholder stays 20 blocks
    // The name is padded to eight characters. Stripped takes blanks from the ends of a key, so
    // this padding in the middle of an index 1 key remains: "S       CITY=2".
    const std::string s = "S       ";         // the program name, as index 1 keys begin
    const std::vector<std::string> index1 = {s + "AGE=3", s + "CITY=2", s + "NAME=1"};
    const std::vector<std::string> index2 = {"AGE=3", "CITY=2", "NAME=1"};
    const Case cases[] = {
        {"a new name",
         rename,
         "CITY",
         {s + "AGE=3", s + "NAME=1", s + "TOWN=2"},
         {"AGE=3", "NAME=1", "TOWN=2"}},
        {"type, case, key, decimals, length and comment", values, "CITY", index1, index2},
        {"the format of a field not on the design", unplaced_format, "NAME", index1, index2},
        {"a format of the same width", same_width, "CITY", index1, index2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        MakeDatabase();
        const std::string before = ReadFile("S.FLD");
        // The std::string makes this a comparison of text; two char pointers would compare
        // addresses.
        const int number = c.field == std::string("CITY") ? 2 : 1;
        // Taken before the change, since it is the base from which the expected slots are built.
        const FieldRecord old = Record(number);
        const ChangedField changed = ChangeField("S.FLD", c.field, c.change);
        EXPECT_EQ(changed.number, number);
        EXPECT_FALSE(changed.placeholder_differs);
        const std::string after = ReadFile("S.FLD");
        ASSERT_EQ(after.size(), before.size()); // nothing appended, nothing deleted
        const FieldRecord now = Record(number);
        // Every slot the change does not give keeps its bytes.
        const auto expect_slot = [&](FieldSlot slot, const std::optional<std::string>& value) {
            // The expected value goes through Set on a copy of the old record, so it gets the same
            // padding as a stored value. For an absent value the copy stays as it was, and the
            // comparison demands the old bytes.
            FieldRecord want = old;
            if (value)
                want.Set(slot, *value);
            EXPECT_EQ(now.Get(slot), want.Get(slot));
        };
        expect_slot(kFieldName, c.change.name);
        expect_slot(kFieldType, c.change.type);
        expect_slot(kFieldCase, c.change.field_case);
        expect_slot(kFieldKey, c.change.key);
        expect_slot(kFieldFormat, c.change.format);
        expect_slot(kComment, c.change.comment);
        // The number has to be turned into slot text first. Wrapping it in std::optional gives
        // both branches of the conditional a common type with nullopt.
        expect_slot(kNumberDec, c.change.decimals
                                    ? std::optional(DecimalText(*c.change.decimals, 2))
                                    : std::nullopt);
        expect_slot(kFieldLength, c.change.length ? std::optional(DecimalText(*c.change.length, 2))
                                                  : std::nullopt);
        // No case gives these slots. They hold the field's place on the design and its identity,
        // so even a rename must leave them alone.
        for (const FieldSlot slot : {kStatus, kRowPos, kColPos, kProgramName, kRecordNumber})
            EXPECT_EQ(now.Get(slot), old.Get(slot));
        // A change to CITY must leave records 1 and 3 byte for byte as they were, and a change to
        // NAME records 2 and 3.
        for (int other = 1; other <= 3; ++other)
            if (other != number)
                EXPECT_EQ(
                    Record(other).Bytes(),
                    FieldRecord(before.substr(static_cast<size_t>(other - 1) * 135, 135)).Bytes());
        EXPECT_EQ(Entries(1), c.index1);
        EXPECT_EQ(Entries(2), c.index2);
        // An empty list means no faults: the field file, .key and both node files still agree
        // after the change.
        EXPECT_TRUE(CheckDatabase("S.FLD").empty());
        // S.jnl marks a change that has not finished, so it must be gone once ChangeField returns.
        EXPECT_FALSE(NameTaken("S.jnl"));
    }
}

TEST(ChangeField, RefusalsChangeNoFile)
{
    struct Case {
        const char* what;
        const char* field;
        FieldChange change;
        const char* message;
    };
    FieldChange taken;
    taken.name = "AGE";
    // Fifteen cells in place of CITY's twenty, so the placeholder already on the design would no
    // longer fit the format.
    FieldChange narrower;
    narrower.format = std::string(15, '@');
    FieldChange shifted; // the same width, but the map starts one cell later
    shifted.format = " " + std::string(19, '@');
    FieldChange long_name;
    long_name.name = "A_NAME_OF_SEVENTEEN";
    FieldChange bad_case;
    bad_case.field_case = "X";
    // The messages are matched as parts of the text. The last case asks for a missing field and a
    // taken name at once, and expects the missing field to be reported: the field is looked up
    // before the new name is judged.
    const Case cases[] = {
        {"a name another field has", "CITY", taken, "already has a field AGE"},
        {"a narrower placeholder of a placed field", "CITY", narrower,
         "CITY is placed at row 5, column 10 with a placeholder of 20 characters, and the new "
         "format has 15: --force"},
        {"a placeholder that moves", "CITY", shifted, "--force"},
        {"a name too long", "CITY", long_name, "name"},
        {"a bad case", "NAME", bad_case, "case"},
        {"no such field", "STREET", taken, "S.FLD has no field STREET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        MakeDatabase();
        // All four files are read before the attempt, because a refusal that came after the first
        // write would show in one of them.
        const std::string fld = ReadFile("S.FLD"), key = ReadFile("S.key"), f1 = ReadFile("S.F1"),
                          f2 = ReadFile("S.F2");
        try {
            ChangeField("S.FLD", c.field, c.change);
            // ADD_FAILURE records the failure and carries on, so the file comparisons below still
            // run and show what was written; FAIL would leave the test here.
            ADD_FAILURE() << "not refused";
        } catch (const RecfieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(ReadFile("S.FLD"), fld);
        EXPECT_EQ(ReadFile("S.key"), key);
        EXPECT_EQ(ReadFile("S.F1"), f1);
        EXPECT_EQ(ReadFile("S.F2"), f2);
        EXPECT_FALSE(NameTaken("S.jnl"));
    }
}

TEST(ChangeField, ADamagedDatabaseIsRefused)
{
    TempDir dir;
    MakeDatabase();
    std::string nodes = ReadFile("S.F2");
    nodes[16] = 9; // the root's left child beyond the file
    WriteFile("S.F2", nodes);
    // A new comment touches neither index, yet the damage in S.F2 must stop it: the database is
    // checked as a whole before a change, not just the parts to be written.
    FieldChange change;
    change.comment = "x";
    EXPECT_THROW(ChangeField("S.FLD", "CITY", change), RecfieldError);
    EXPECT_EQ(ReadFile("S.F2"), nodes);
}

// The command as a user runs it, and zorbix check on the design afterwards.
class RecfieldChange : public testing::Test {
  protected:
    // The arguments pass through the shell, so a test can quote blanks in them. Each run
    // overwrites out.txt and err.txt, so they must be read before the next one. Standard input is
    // empty, so a command cannot wait for typing.
    static int Run(const std::string& program, const std::string& arguments)
    {
        const int status = std::system(
            ("'" + program + "' " + arguments + " >out.txt 2>err.txt </dev/null").c_str());
        // The exit status has meaning only after a normal exit; -1 matches none of the statuses
        // the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Recfield(const std::string& arguments) { return Run(RECFIELD_PATH, arguments); }
    int Zorbix(const std::string& arguments) { return Run(ZORBIX_PATH, arguments); }
    // The fixture is built anew for each test, so the files of one test are not seen by another.
    TempDir dir_;
};

TEST_F(RecfieldChange, ForcedFormatIsWrittenAndCheckReportsThePlaceholder)
{
    MakeDatabase();
    DesignLines lines;
    // Nine blanks put the first block in column 10, counted from 1, which matches the place
    // MakeDatabase gives CITY.
    lines[5] = "         " + Blocks(20); // CITY at row 5, column 10
    WriteFile("S.SCR", ScreenFileBytes(lines, "S.FLD"));
    // The design must pass to begin with, or the status 1 expected at the end would prove nothing
    // about the change.
    ASSERT_EQ(Zorbix("check S.SCR"), 0) << ReadFile("out.txt");

    // Without --force the narrower format is refused with status 1, and the clean check that
    // follows shows that the record kept its old format. The forced call below writes the option
    // as --format=VALUE, so both spellings are covered.
    EXPECT_EQ(Recfield("change S.FLD CITY --format '@@@@@@@@@@@@@@@'"), 1);
    EXPECT_NE(ReadFile("err.txt").find("--force"), std::string::npos) << ReadFile("err.txt");
    EXPECT_EQ(Zorbix("check S.SCR"), 0) << ReadFile("out.txt");

    EXPECT_EQ(Recfield("change S.FLD CITY --format='@@@@@@@@@@@@@@@' --force"), 0)
        << ReadFile("err.txt");
    EXPECT_EQ(ReadFile("out.txt"), "Changed CITY, record 2\n");
    // The forced change succeeds with status 0 and still warns on standard error; standard output
    // carries just the result line.
    EXPECT_NE(ReadFile("err.txt").find("row 5, column 10 no longer matches its format"),
              std::string::npos)
        << ReadFile("err.txt");
    EXPECT_EQ(Record(2).PlaceholderWidth(), 15);
    EXPECT_EQ(Record(2).RowPos(), 5);
    EXPECT_EQ(Zorbix("check S.SCR"), 1);
    EXPECT_NE(ReadFile("out.txt").find("S.SCR:5:10:"), std::string::npos) << ReadFile("out.txt");
    // The database is consistent in itself; it is the design, still showing 20 blocks for a format
    // of 15, that no longer agrees with it.
    EXPECT_EQ(Recfield("check S.FLD"), 0) << ReadFile("out.txt");
}

TEST_F(RecfieldChange, UsageErrorsSayOneLineAndWhereHelpIs)
{
    MakeDatabase();
    const std::string fld = ReadFile("S.FLD");
    struct Case {
        const char* arguments;
        const char* line;
    };
    // --force by itself is no change, so it gets the same message as giving no option at all.
    const Case cases[] = {
        {"change", "recfield: change takes NAME.FLD, FIELDNAME and the options to change\n"},
        {"change S.FLD --name X", "recfield: change takes NAME.FLD, FIELDNAME and the options "
                                  "to change\n"},
        {"change S.FLD CITY", "recfield: change needs at least one of --name, --format, --type, "
                              "--case, --key, --decimals, --length, --comment\n"},
        {"change S.FLD CITY --force", "recfield: change needs at least one of --name, --format, "
                                      "--type, --case, --key, --decimals, --length, --comment\n"},
        {"change S.FLD CITY --row 3", "recfield: unknown option --row\n"},
        {"change S.FLD CITY --length x", "recfield: --length must be a number: \"x\"\n"},
        {"change S.FLD CITY --comment", "recfield: option --comment needs a value\n"},
        {"change S.FLD CITY --format '  '", "recfield: --format may not be blank: a field "
                                            "without a format has no placeholder\n"},
        {"", "recfield: no command given\n"},
        {"frobnicate", "recfield: unknown command frobnicate\n"},
        {"add S.FLD --name X", "recfield: add needs --format: a field without a format has no "
                               "placeholder\n"},
        {"delete S.FLD", "recfield: delete takes NAME.FLD and FIELDNAME\n"},
        {"index S.FLD 0", "recfield: N must be 1-20\n"},
    };
    // Status 2 marks a wrong command line, as against 1 for a command that was understood but
    // refused. Standard error is compared whole, so an extra line would fail too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(Recfield(c.arguments), 2);
        EXPECT_EQ(ReadFile("out.txt"), "");
        EXPECT_EQ(ReadFile("err.txt"), std::string(c.line) + "Try 'recfield --help'.\n");
    }
    // One comparison after the loop is enough, since all the cases ran on the same database.
    EXPECT_EQ(ReadFile("S.FLD"), fld);
    ASSERT_EQ(Recfield("--help"), 0);
    EXPECT_NE(ReadFile("out.txt").find("recfield change NAME.FLD FIELDNAME"), std::string::npos);
}

} // namespace
} // namespace zorbix
