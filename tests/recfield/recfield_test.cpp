/*
 * Checks the definition parser, the database operations, the consistency checker and the
 * command-line tool by making real files and reading them back. The library tests call functions
 * directly and compare raw bytes, so they pin the layout on disk: field records of 135 bytes, and
 * tree nodes of the key length plus ten. The damage tests overwrite bytes of a sound database and
 * look for the matching fault text. The tool tests run the executable through a shell and judge
 * its exit status and its two captured streams.
 */
#include "recfield/recfield_lib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "index/index_file.h"
#include "index/index_manager.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

FieldDefinition Field(const std::string& name, const std::string& format = "########")
{
    FieldDefinition f;
    f.name = name;
    f.format = format;
    return f;
}

// The depth of index n's tree, walked from the node file.
int Depth(const std::string& node_file, int key_length, int node)
{
    // A link of 0 means no child, so an empty subtree counts 0 and a leaf counts 1.
    if (node == 0)
        return 0;
    // The whole file is read again at each node, and nothing stops a cycle, so use this only on
    // small, sound trees.
    const std::string bytes = ReadFile(node_file);
    // A node takes 26 bytes with a 16-byte key and 34 with a 24-byte key.
    const size_t length = static_cast<size_t>(key_length + 10);
    // Nodes are numbered from 1 and the file has no header: with 16-byte keys, node 3 starts at
    // byte (3 - 1) * 26 = 52.
    const NodeRecord r =
        DecodeNode(bytes.substr((static_cast<size_t>(node) - 1) * length, length), key_length);
    return 1 +
           std::max(Depth(node_file, key_length, r.left), Depth(node_file, key_length, r.right));
}

TEST(ParseDefinition, ReadsFieldsQuotesAndComments)
{
    // The text mixes the forms the parser must take: a comment, an empty line, a CRLF ending,
    // leading blanks, a separator inside quotes, empty numbers and doubled quotes.
    const std::vector<FieldDefinition> fields =
        ParseDefinition("# a comment\n"
                        "\n"
                        "NAME | A | U | Y | 0 | 24 | @@@@ | Customer name\r\n"
                        "  SEX|A|U|N|0|1|\"Sex M/F: |\"|Male or female|3|10\n"
                        "NOTE|A|A|N||| \" ## \" |\"say \"\"hi\"\"\"\n",
                        "T.def");
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].name, "NAME");
    EXPECT_EQ(fields[0].field_case, "U");
    EXPECT_EQ(fields[0].key, "Y");
    EXPECT_EQ(fields[0].length, 24);
    EXPECT_EQ(fields[0].format, "@@@@");
    EXPECT_EQ(fields[0].comment, "Customer name");
    EXPECT_EQ(fields[1].format, "Sex M/F: |");
    // Row and column are the optional ninth and tenth values; the other two lines stop after
    // eight.
    EXPECT_EQ(fields[1].row, 3);
    EXPECT_EQ(fields[1].col, 10);
    EXPECT_EQ(fields[2].format, " ## ");
    EXPECT_EQ(fields[2].comment, "say \"hi\"");
    // The empty decimals value between two separators reads as 0 and is no error.
    EXPECT_EQ(fields[2].decimals, 0);
}

TEST(ParseDefinition, RefusesBadLinesNamingTheLine)
{
    struct Case {
        const char* line;
        const char* error;
    };
    // Each error is matched as a part of the message, so the wording around it may change.
    const Case cases[] = {
        {"NAME|A|U|Y|0|24|@@", "T.def:2: expected 8 values"},
        {"|A|U|Y|0|24|@@|c", "T.def:2: the field has no name"},
        {"ABCDEFGHIJKLMNOPQ|A|U|Y|0|24|@@|c", "longer than 16"},
        {"NAME|AB|U|Y|0|24|@@|c", "type"},
        {"NAME|A|X|Y|0|24|@@|c", "case"},
        {"NAME|A|U|Q|0|24|@@|c", "key"},
        {"NAME|A|U|Y|x|24|@@|c", "not a number"},
        {"NAME|A|U|Y|0|100|@@|c", "outside 0-99"},
        {"NAME|A|U|Y|0|24|@@|c|26|1", "row 26"},
        {"NAME|A|U|Y|0|24|\"@@|c", "quote is not closed"},
        {"FIRST|A|U|Y|0|24|@@|c", "defined twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            // The good line put in front makes the tried line number 2, as the expected "T.def:2"
            // needs, and gives the last case the FIRST that it repeats.
            ParseDefinition(std::string("FIRST|A|U|Y|0|2|@@|c\n") + c.line + "\n", "T.def");
            ADD_FAILURE() << "accepted";
        } catch (const RecfieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(CreateDatabase, WritesRecordsAndBalancedIndexes)
{
    TempDir dir;
    std::vector<FieldDefinition> fields;
    // The names run from F100 to F130, all of one width, so they are handed over already in key
    // order, the worst order for a tree without balancing.
    for (int i = 0; i < 31; ++i)
        fields.push_back(Field("F" + std::to_string(100 + i)));
    fields[4].row = 5;
    fields[4].col = 20;
    CreateDatabase("BOOKS", fields);
    EXPECT_TRUE(CheckDatabase("BOOKS.FLD").empty());
    const std::string data = ReadFile("BOOKS.FLD");
    // Records lie end to end without a header, so record n starts at (n - 1) * 135.
    ASSERT_EQ(data.size(), 31u * 135);
    const FieldRecord first(data.substr(0, 135));
    EXPECT_TRUE(first.InUse());
    EXPECT_EQ(first.Name(), "F100            ");
    // Values are padded with blanks to their width: 8 for the program name and 16 for the field
    // name. Together they make the 24-byte key of index 1.
    EXPECT_EQ(first.Get(kProgramName), "BOOKS   ");
    EXPECT_EQ(first.Get(kRowPos), "0 ");
    EXPECT_EQ(first.Get(kColPos), "0 ");
    EXPECT_EQ(first.RecordNumber(), 1);
    const FieldRecord fifth(data.substr(4 * 135, 135));
    EXPECT_EQ(fifth.Get(kRowPos), "5 ");
    EXPECT_EQ(fifth.Get(kColPos), "20");
    EXPECT_EQ(fifth.RecordNumber(), 5);
    // 31 keys fill a tree of depth 5 exactly; sorted order would give 31.
    EXPECT_EQ(Depth("BOOKS.F2", 16, 1), 5);
    EXPECT_EQ(Depth("BOOKS.F1", 24, 1), 5);
    EXPECT_EQ(ListIndex("BOOKS.FLD", 1).front().key, "BOOKS   F100            ");
    EXPECT_EQ(ListIndex("BOOKS.FLD", 2).size(), 31u);
    // Only eight bytes are compared, so the expected text stops in the middle of the extension.
    EXPECT_EQ(ReadFile("BOOKS.key").substr(24, 8), "BOOKS.ke");
}

TEST(CreateDatabase, WorksInAnotherFolderAndEmpty)
{
    TempDir dir;
    std::system("mkdir sub");
    CreateDatabase("sub/EMPTY.FLD", {});
    EXPECT_TRUE(CheckDatabase("sub/EMPTY.FLD").empty());
    EXPECT_EQ(ReadFile("sub/EMPTY.FLD"), "");
    EXPECT_TRUE(ListIndex("sub/EMPTY.FLD", 2).empty());
    // Adding to an empty database has no root to start from, so this covers the first entry of
    // both trees.
    const int16_t number = AddField("sub/EMPTY.FLD", Field("ONE"));
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(CheckDatabase("sub/EMPTY.FLD").empty());
    // The key file must lie beside the .FLD file in sub, not in the current folder.
    EXPECT_FALSE(FileExists("EMPTY.key"));
}

TEST(AddField, AddsAndDeleteFieldRemovesThroughBothIndexes)
{
    TempDir dir;
    CreateDatabase("SAMPLE", {Field("NAME"), Field("AGE", "99"), Field("CITY")});
    FieldDefinition f = Field("ZIP", "99999");
    f.row = 7;
    f.col = 3;
    EXPECT_EQ(AddField("SAMPLE.FLD", f), 4);
    EXPECT_TRUE(CheckDatabase("SAMPLE.FLD").empty());
    EXPECT_THROW(AddField("SAMPLE.FLD", Field("AGE")), RecfieldError);
    // The refused duplicate must not leave a record behind: the file still holds four.
    EXPECT_EQ(ReadFile("SAMPLE.FLD").size(), 4u * 135);

    DeleteField("SAMPLE.FLD", "AGE");
    EXPECT_TRUE(CheckDatabase("SAMPLE.FLD").empty());
    // AGE is record 2, at bytes 135 to 269. Deleting it blanks the status and leaves the record in
    // its place.
    const FieldRecord age(ReadFile("SAMPLE.FLD").substr(135, 135));
    EXPECT_FALSE(age.InUse());
    EXPECT_EQ(age.Get(kStatus), " ");
    for (int n = 1; n <= 2; ++n)
        EXPECT_EQ(ListIndex("SAMPLE.FLD", n).size(), 3u);
    EXPECT_THROW(DeleteField("SAMPLE.FLD", "AGE"), RecfieldError);

    // Removing the remaining three empties both trees, and the index must still open with status
    // 0.
    for (const char* name : {"NAME", "CITY", "ZIP"})
        DeleteField("SAMPLE.FLD", name);
    EXPECT_TRUE(CheckDatabase("SAMPLE.FLD").empty());
    IndexManager index;
    index.IndexOpen(2, "SAMPLE.FLD");
    EXPECT_EQ(index.IndexStatus(2), 0);
}

TEST(CheckDatabase, FindsDisagreementsAndDamage)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*damage)();
        const char* fault;
    };
    const Case cases[] = {
        {"record no longer in use",
         [] {
             std::string data = ReadFile("SAMPLE.FLD");
             // Byte 135 is the status of record 2; both indexes still point to it.
             data[135] = ' ';
             WriteFile("SAMPLE.FLD", data);
         },
         "not in use"},
        {"record without an entry",
         [] {
             std::string data = ReadFile("SAMPLE.FLD");
             // The copy of record 1 becomes an in-use record 4 that neither index lists.
             data += data.substr(0, 135);
             WriteFile("SAMPLE.FLD", data);
         },
         "field record 4"},
        {"renamed record",
         [] {
             std::string data = ReadFile("SAMPLE.FLD");
             // The new name is as long as the old one, so only the key differs and no record
             // shifts.
             data.replace(4, 4, "NAMX");
             WriteFile("SAMPLE.FLD", data);
         },
         "whose key is"},
        {"cycle",
         [] {
             std::string nodes = ReadFile("SAMPLE.F2");
             const NodeRecord root = DecodeNode(nodes.substr(0, 26), 16);
             const int child = root.left != 0 ? root.left : root.right;
             NodeRecord r = DecodeNode(nodes.substr((child - 1) * 26u, 26), 16);
             // The root is node 1, so a child linking back to it closes a loop.
             r.left = 1;
             nodes.replace((child - 1) * 26u, 26, EncodeNode(r, 16));
             WriteFile("SAMPLE.F2", nodes);
         },
         "reached twice"},
        {"count",
         [] {
             std::string d = ReadFile("SAMPLE.key");
             // The tree still holds three entries, so a stored count of 2 disagrees with it.
             SetWord(d, KeyCountOffset(2), 2);
             WriteFile("SAMPLE.key", d);
         },
         "key count 2"},
        {"missing node file", [] { std::remove("SAMPLE.F1"); }, "Cannot open SAMPLE.F1"},
        {"path in the node name",
         [] {
             std::string d = ReadFile("SAMPLE.key");
             // The path is exactly 12 characters, so the bytes behind it keep their offsets.
             d.replace(static_cast<size_t>(NodeNameOffset(1)), 12, "../SAMPLE.F1");
             WriteFile("SAMPLE.key", d);
         },
         "../SAMPLE.F1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder and database for each case keep one damage from showing up in the next.
        TempDir dir;
        CreateDatabase("SAMPLE", {Field("NAME"), Field("AGE", "99"), Field("CITY")});
        c.damage();
        const std::vector<std::string> faults = CheckDatabase("SAMPLE.FLD");
        // Stops the test here when there is no fault, since front() below needs one.
        ASSERT_FALSE(faults.empty());
        bool found = false;
        for (const std::string& fault : faults)
            found = found || fault.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << faults.front();
    }
}

// The command-line tool, run as a user runs it.
class RecfieldCli : public testing::Test {
  protected:
    int Run(const std::string& arguments)
    {
        // The quotes let the tool's path hold blanks, and input from /dev/null keeps a command
        // from waiting for a key.
        const std::string command =
            std::string("'") + RECFIELD_PATH + "' " + arguments + " >out.txt 2>err.txt </dev/null";
        const int status = std::system(command.c_str());
        out_ = ReadFile("out.txt");
        err_ = ReadFile("err.txt");
        // A tool ended by a signal gives -1, which matches no expected status.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    TempDir dir_;
    std::string out_, err_;
};

TEST_F(RecfieldCli, ExitCodesAndMessages)
{
    WriteFile("S.def", "NAME|A|U|Y|0|24|@@@@@@|Name\nAGE|N|A|N|0|2|99|Age\n");
    WriteFile("BAD.def", "NAME|A|U|Y|0\n");
    struct Case {
        const char* arguments;
        int status;
        const char* stdout_part;
        const char* stderr_part;
    };
    // The cases share one folder and depend on their order: the second create finds the first
    // one's files, CITY becomes record 3 after NAME and AGE, and the second delete fails because
    // the first worked. Status 2 stands for wrong usage, 1 for a command that failed.
    const Case cases[] = {
        {"--help", 0, "Usage:", ""},
        {"", 2, "", "Try 'recfield --help'."},
        {"frobnicate", 2, "", "unknown command"},
        {"create S", 2, "", "create takes"},
        {"create S S.def", 0, "", ""},
        {"create S S.def", 1, "", "S.FLD already exists"},
        {"create T BAD.def", 1, "", "BAD.def:1"},
        {"create T MISSING.def", 1, "", "MISSING.def"},
        {"list S.FLD", 0, "NAME", ""},
        {"list NONE.FLD", 1, "", "Cannot open NONE.FLD"},
        {"index S.FLD 2", 0, "AGE", ""},
        {"index S.FLD x", 2, "", "N must be a number"},
        {"index S.FLD 7", 1, "", "holds no index 7"},
        {"check S.FLD", 0, "", ""},
        {"check NONE.FLD", 1, "", "recfield: Cannot open NONE.FLD: No such file or directory"},
        {"add S.FLD --name CITY --format '@@@@@' --row 4 --col 9", 0, "record 3", ""},
        {"add S.FLD --name TOWN --format @@ --case X", 1, "", "case"},
        {"add S.FLD --name TOWN", 2, "", "add needs --format"},
        {"add S.FLD --name TOWN --row four", 2, "", "--row must be a number"},
        {"add S.FLD --format 99", 2, "", "--name"},
        {"add S.FLD --name CITY --format @@", 1, "", "already has a field CITY"},
        {"delete S.FLD AGE", 0, "Deleted AGE, record 2", ""},
        {"delete S.FLD AGE", 1, "", "no field AGE"},
        {"check S.FLD", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(Run(c.arguments), c.status) << err_;
        // An empty expected part is found in any text, so such a case checks nothing about that
        // stream.
        EXPECT_NE(out_.find(c.stdout_part), std::string::npos) << out_;
        EXPECT_NE(err_.find(c.stderr_part), std::string::npos) << err_;
    }
    Run("index S.FLD 2");
    EXPECT_EQ(out_.find("AGE"), std::string::npos);
    EXPECT_NE(out_.find("CITY"), std::string::npos);
}

TEST_F(RecfieldCli, CheckReportsDamageAndEnds)
{
    WriteFile("S.def", "NAME|A|U|Y|0|24|@@@@@@|Name\nAGE|N|A|N|0|2|99|Age\n");
    ASSERT_EQ(Run("create S S.def"), 0);
    std::string nodes = ReadFile("S.F2");
    NodeRecord root = DecodeNode(nodes.substr(0, 26), 16);
    // With both links on node 1, a walk that did not notice repeats would never end, and the test
    // would hang instead of failing.
    root.right = 1; // the root is its own child
    root.left = 1;
    nodes.replace(0, 26, EncodeNode(root, 16));
    WriteFile("S.F2", nodes);
    EXPECT_EQ(Run("check S.FLD"), 1);
    EXPECT_NE(out_.find("S.F2"), std::string::npos) << out_;
    EXPECT_EQ(Run("index S.FLD 2"), 1);
    EXPECT_NE(err_.find("S.F2"), std::string::npos) << err_;
    EXPECT_EQ(Run("delete S.FLD NAME"), 1);
}

// Names, formats and keys come from files and arguments: none of their bytes may act on the
// terminal (an OSC title, a CSI clear, a C1 introducer), whatever recfield prints.
TEST_F(RecfieldCli, NoRawControlBytesReachTheTerminal)
{
    // The cast matters where char is signed: 0x9B would be negative there, while as 155 it falls
    // in the range 128 to 159. Newline is the one control byte let through.
    auto raw = [](const std::string& text) {
        for (const char ch : text) {
            const auto code = static_cast<uint8_t>(ch);
            if ((code < 32 && ch != '\n') || code == 127 || (code >= 128 && code <= 159))
                return true;
        }
        return false;
    };
    // The literal is split after \x9B because a hex escape takes every hex digit that follows, and
    // the 2 would join it.
    CreateDatabase("S", {Field("OSC\x1B]0;owned\x07"), Field("C1\x9B" "2J", "\x1B[31m##\x7F")});
    // A shell without $'...' gets the bytes through printf.
    const std::string esc_name = "\"$(printf 'NEW\\033[2J')\"";
    const char* const commands[] = {
        "list S.FLD",
        "index S.FLD 1",
        "index S.FLD 2",
        "check S.FLD",
        nullptr, // add, with the name built below
        nullptr, // change of that name
        nullptr, // delete of that name
        "delete S.FLD \"$(printf 'GONE\\233')\"",
        "list \"$(printf 'X\\033]0;t\\007.FLD')\"",
    };
    // Exit statuses are ignored, since some commands are meant to fail: error messages repeat the
    // given name and must be clean too. Add, change and delete run in this order on the same name.
    for (int i = 0; i < static_cast<int>(std::size(commands)); ++i) {
        std::string command = commands[i] ? commands[i] : "";
        if (i == 4)
            command = "add S.FLD --name " + esc_name + " --format '##'";
        if (i == 5)
            command = "change S.FLD " + esc_name + " --comment " + esc_name;
        if (i == 6)
            command = "delete S.FLD " + esc_name;
        SCOPED_TRACE(command);
        Run(command);
        EXPECT_FALSE(raw(out_)) << out_;
        EXPECT_FALSE(raw(err_)) << err_;
        if (i == 0) {
            // The bytes must appear in escaped form, so dropping them silently would fail as well.
            EXPECT_NE(out_.find("OSC\\x1B]0;owned\\x07"), std::string::npos) << out_;
        }
    }
}

} // namespace
} // namespace zorbix
