// recfield against damaged, linked, special and hostile files, and its repair: every
// command ends with a message (no hang) and writes nothing it was not asked to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "editor/undo_redo.h"
#include "index/index_file.h"
#include "platform/files.h"
#include "recfield/recfield_lib.h"
#include "support/hostile_folder.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Three fields, so S.FLD is 3 * 135 = 405 bytes long. Tests that cut it to 300 bytes leave two
// whole records (270 bytes) and the 30 stray bytes named in the messages.
const char kDefinition[] = "NAME|A|U|Y|0|24|@@@@@@|Name\n"
                           "AGE|N|A|N|0|2|99|Age\n"
                           "CITY|A|U|N|0|20|@@@@@@@@|City\n";

// The folder, less the tool's own output kept by Run.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> seen = test::FolderSnapshot(folder);
    // Every Run rewrites these two, so they would make any two snapshots differ. Erasing a name
    // that is absent does nothing, so the decoy's folder can be read the same way.
    seen.erase("out.txt");
    seen.erase("err.txt");
    return seen;
}

struct Decoy : test::Decoy {
    Decoy() : test::Decoy(26 * 4) {}
};

class RecfieldFiles : public testing::Test {
  public:
    // The tool as a user runs it; a command that would wait for ever is ended after 10 s
    // and shows as status 124.
    int Run(const std::string& arguments)
    {
        const std::string command = std::string("timeout 10 '") + RECFIELD_PATH + "' " + arguments +
                                    " >out.txt 2>err.txt </dev/null";
        const int status = std::system(command.c_str());
        // Both outputs are kept as members so that a failed assertion can print them; the next Run
        // replaces them.
        out_ = ReadFile("out.txt");
        err_ = ReadFile("err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void SetNodeName(int n, const std::string& name)
    {
        std::string d = ReadFile("S.key");
        std::string entry = name;
        // resize pads a short name with blanks and cuts a long one, so exactly kNodeNameWidth
        // bytes are exchanged and the .key keeps its size. The name is then the one thing wrong
        // with it.
        entry.resize(kNodeNameWidth, ' ');
        d.replace(static_cast<size_t>(NodeNameOffset(n)), kNodeNameWidth, entry);
        WriteFile("S.key", d);
    }
    TempDir dir_;
    std::string out_, err_;
};

TEST_F(RecfieldFiles, HostileFilesEndWithAMessageAndChangeNothing)
{
    struct Case {
        const char* what;
        // Spoils the files after both databases have been created. It receives the fixture for
        // SetNodeName and the decoy for links and names that lead outside.
        std::function<void(RecfieldFiles&, const Decoy&)> make;
        const char* arguments;
        int status;
        const char* error; // on standard error
    };
    const Case cases[] = {
        {"a FIFO .key: index",
         [](auto&, auto&) {
             // The old file has to go first, because mkfifo fails on a name that exists. A command
             // that then blocked on opening the FIFO would end with status 124, not the 1 expected
             // here.
             std::remove("S.key");
             mkfifo("S.key", 0644);
         },
         "index S.FLD 2", 1, "recfield: Cannot open S.key: not a regular file"},
        {"a FIFO .key: check",
         [](auto&, auto&) {
             std::remove("S.key");
             mkfifo("S.key", 0644);
         },
         "check S.FLD", 1, "recfield: S.FLD: 1 fault; recfield repair S.FLD"},
        {"a FIFO .key: add",
         [](auto&, auto&) {
             std::remove("S.key");
             mkfifo("S.key", 0644);
         },
         "add S.FLD --name TOWN --format @@", 1, "S.FLD is damaged, so it is not changed"},
        {"a FIFO .FLD: list",
         [](auto&, auto&) {
             std::remove("S.FLD");
             mkfifo("S.FLD", 0644);
         },
         "list S.FLD", 1, "recfield: Cannot open S.FLD: not a regular file"},
        {"a FIFO definition", [](auto&, auto&) { mkfifo("T.def", 0644); }, "create T T.def", 1,
         "recfield: Cannot read T.def: not a regular file"},
        {"a FIFO node file: check",
         [](auto&, auto&) {
             std::remove("S.F2");
             mkfifo("S.F2", 0644);
         },
         "check S.FLD", 1, "1 fault"},
        {"a .key naming another database's node file",
         [](RecfieldFiles& t, auto&) { t.SetNodeName(2, "O.F2"); }, "index S.FLD 2", 1,
         "S.key is damaged: index 2 names the node file \"O.F2\" (read from S.key), which is "
         "not S.F2"},
        {"a .key naming a file outside",
         [](RecfieldFiles& t, const Decoy& d) { t.SetNodeName(2, d.victim); }, "check S.FLD", 1,
         "1 fault"},
        {"a node name with control bytes, escaped",
         [](RecfieldFiles& t, auto&) { t.SetNodeName(2, "S\x1B[2J.F2"); }, "index S.FLD 2", 1,
         "\"S\\x1B[2J.F2\" (read from S.key)"},
        {"a node file linked outside: add",
         [](auto&, const Decoy& d) {
             // symlink, like mkfifo, does not replace an existing name.
             std::remove("S.F1");
             symlink(d.victim.c_str(), "S.F1");
         },
         "add S.FLD --name TOWN --format @@", 1, "is damaged, so it is not changed"},
        {"a .FLD cut short: add",
         [](auto&, auto&) { WriteFile("S.FLD", ReadFile("S.FLD").substr(0, 300)); },
         "add S.FLD --name TOWN --format @@", 1, "S.FLD: its last 30 bytes are not a whole record"},
        {"a .FLD cut short: delete",
         [](auto&, auto&) { WriteFile("S.FLD", ReadFile("S.FLD").substr(0, 300)); },
         "delete S.FLD AGE", 1, "is damaged, so it is not changed"},
        {"a .FLD cut short: check",
         [](auto&, auto&) { WriteFile("S.FLD", ReadFile("S.FLD").substr(0, 300)); }, "check S.FLD",
         1, "recfield repair S.FLD"},
        {"a .FLD linked outside: add",
         [](auto&, const Decoy& d) {
             // The target gets a good copy of S.FLD before the original is removed, so the link
             // itself is the one ground for refusal, not the contents behind it.
             WriteFile(d.victim, ReadFile("S.FLD"));
             std::remove("S.FLD");
             symlink(d.victim.c_str(), "S.FLD");
         },
         "add S.FLD --name TOWN --format @@", 1, "Cannot open S.FLD: it is a symbolic link"},
        {"a missing .FLD: check", [](auto&, auto&) { std::remove("S.FLD"); }, "check S.FLD", 1,
         "recfield: Cannot open S.FLD: No such file or directory"},
        {"a long name: create", [](auto&, auto&) { WriteFile("T.def", kDefinition); },
         "create VERYLONGNAME T.def", 1, "\"VERYLONGNAME\" is not a database name"},
        {"a name with a blank: create", [](auto&, auto&) { WriteFile("T.def", kDefinition); },
         "create 'A B' T.def", 1, "is not a database name"},
        {"a long name: add", [](auto&, auto&) {}, "add VERYLONGNAME.FLD --name X --format @", 1,
         "\"VERYLONGNAME.FLD\" is not a database name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh folders for every case keep the damage of one from reaching the next. Database O
        // is there so that the node name "O.F2" refers to a file that exists.
        Decoy decoy;
        TempDir dir;
        WriteFile("S.def", kDefinition);
        ASSERT_EQ(Run("create S S.def"), 0) << err_;
        ASSERT_EQ(Run("create O S.def"), 0) << err_;
        c.make(*this, decoy);
        // The snapshots are taken after the damage and before the command, so any difference later
        // is the command's own doing.
        const auto before = Snapshot(".");
        const auto decoy_before = Snapshot(decoy.path);
        EXPECT_EQ(Run(c.arguments), c.status) << err_;
        EXPECT_NE(err_.find(c.error), std::string::npos) << err_;
        EXPECT_EQ(err_.rfind("recfield: ", 0), 0u) << err_;
        // check is left out because it reports its faults on standard output even when it ends
        // with status 1.
        if (c.status != 0 && std::string(c.arguments).rfind("check", 0) != 0) {
            EXPECT_EQ(out_, "") << "a failed command prints no partial result";
        }
        EXPECT_EQ(Snapshot("."), before);
        EXPECT_EQ(Snapshot(decoy.path), decoy_before);
    }
}

TEST_F(RecfieldFiles, ReadingCommandsWriteNothing)
{
    WriteFile("S.def", kDefinition);
    ASSERT_EQ(Run("create S S.def"), 0) << err_;
    // The extra bytes belong to no node. They are expected to count as no fault, check included,
    // and to be left in place rather than trimmed.
    WriteFile("S.F1", ReadFile("S.F1") + std::string(34, 'x')); // past the next record
    const auto before = Snapshot(".");
    for (const char* arguments : {"list S.FLD", "index S.FLD 1", "index S.FLD 2", "check S.FLD"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(Run(arguments), 0) << err_;
        EXPECT_EQ(Snapshot("."), before);
    }
}

TEST_F(RecfieldFiles, RepairRebuildsADamagedIndexAndKeepsTheOldFiles)
{
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"a node linked to itself",
         [] {
             std::string f2 = ReadFile("S.F2");
             // A child link is two bytes, low byte first, so 1 and 0 make node 1, the root itself.
             // A walk that did not notice the loop would go on for ever.
             f2[16] = 1; // the root's left child: the root
             f2[17] = 0;
             WriteFile("S.F2", f2);
         }},
        {"a link outside the node file",
         [] {
             std::string f1 = ReadFile("S.F1");
             // In S.F1 the links begin at byte 24 and the right one follows two bytes later. Node
             // 40 cannot exist in a file with three entries.
             f1[24 + 2] = 40; // the root's right child: past the file
             WriteFile("S.F1", f1);
         }},
        {"an emptied .key", [] { WriteFile("S.key", ""); }},
        {"a FIFO node file",
         [] {
             std::remove("S.F2");
             mkfifo("S.F2", 0644);
         }},
        {"a missing node file", [] { std::remove("S.F1"); }},
        {"counters that do not fit",
         [] {
             std::string d = ReadFile("S.key");
             // The counter now claims 99 keys for index 2, while the database has three fields.
             SetWord(d, KeyCountOffset(2), 99);
             WriteFile("S.key", d);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile("S.def", kDefinition);
        ASSERT_EQ(Run("create S S.def"), 0) << err_;
        // The files as create made them are the standard that the repaired ones must match.
        const auto made = Snapshot(".");
        c.damage();
        ASSERT_EQ(Run("check S.FLD"), 1);
        EXPECT_NE(err_.find("recfield repair S.FLD"), std::string::npos) << err_;
        // Taken between check and repair, because the .bak files must hold the damaged bytes and
        // not those of the good database.
        const auto damaged = Snapshot(".");
        ASSERT_EQ(Run("repair S.FLD"), 0) << err_;
        EXPECT_NE(out_.find("from 3 fields"), std::string::npos) << out_;
        EXPECT_EQ(Run("check S.FLD"), 0) << out_;
        const auto repaired = Snapshot(".");
        // Balanced as create makes it: the same bytes.
        for (const char* name : {"S.FLD", "S.key", "S.F1", "S.F2"})
            EXPECT_EQ(repaired.at(name), made.at(name)) << name;
        for (const char* name : {"S.key", "S.F1", "S.F2"}) {
            // A file that was missing before the repair has nothing to keep, so no .bak may appear
            // for it.
            if (damaged.count(name))
                EXPECT_EQ(repaired.at(std::string(name) + ".bak"), damaged.at(name)) << name;
            else
                EXPECT_EQ(repaired.count(std::string(name) + ".bak"), 0u) << name;
        }
    }
}

TEST_F(RecfieldFiles, RepairLeavesADamagedFieldFileAlone)
{
    WriteFile("S.def", kDefinition);
    ASSERT_EQ(Run("create S S.def"), 0) << err_;
    // The indexes are rebuilt from the field records, so a field file with a broken end is no
    // basis for a repair. The command must stop before it writes anything, .bak files included.
    WriteFile("S.FLD", ReadFile("S.FLD").substr(0, 300));
    const auto before = Snapshot(".");
    EXPECT_EQ(Run("repair S.FLD"), 1);
    EXPECT_NE(err_.find("recfield: S.FLD is damaged: its last 30 bytes are not a whole record"),
              std::string::npos)
        << err_;
    EXPECT_EQ(Snapshot("."), before);
}

TEST_F(RecfieldFiles, ListAndCheckReportAPartialLastRecord)
{
    WriteFile("S.def", kDefinition);
    ASSERT_EQ(Run("create S S.def"), 0) << err_;
    // The two commands treat the same 7 bytes differently: list shows the whole records, warns on
    // standard error and succeeds, while check counts them as a fault on standard output and ends
    // with 1.
    WriteFile("S.FLD", ReadFile("S.FLD") + "partial");
    EXPECT_EQ(Run("list S.FLD"), 0);
    EXPECT_NE(out_.find("CITY"), std::string::npos) << out_;
    EXPECT_NE(err_.find("recfield: S.FLD: its last 7 bytes are not a whole record"),
              std::string::npos)
        << err_;
    EXPECT_EQ(Run("check S.FLD"), 1);
    EXPECT_NE(out_.find("S.FLD: its last 7 bytes are not a whole record of 135 bytes"),
              std::string::npos)
        << out_;
}

// Far more fields than a database holds: refused at the first field too many, and fast
// (the duplicate check is not quadratic; bench/ measures it).
TEST_F(RecfieldFiles, ADefinitionOfFortyThousandLinesIsRefused)
{
    std::string text;
    for (int i = 1; i <= 40000; ++i)
        text += "F" + std::to_string(i) + "|A|A|N|0|1|@|\n";
    WriteFile("BIG.def", text);
    EXPECT_EQ(Run("create BIG BIG.def"), 1);
    EXPECT_NE(err_.find("recfield: BIG.def:32767: more than 32766 fields"), std::string::npos)
        << err_;
    // A definition that is refused must not leave a partly made database behind.
    EXPECT_FALSE(FileExists("BIG.FLD"));
}

// An unfinished change found by any command is rolled back first.
TEST_F(RecfieldFiles, AnUnfinishedChangeIsRolledBackByTheNextCommand)
{
    WriteFile("S.def", kDefinition);
    ASSERT_EQ(Run("create S S.def"), 0) << err_;
    const auto before = Snapshot(".");
    // strace kills the tool at its sixth pwrite64 call, which is meant to fall in the middle of
    // the add. The output goes to /dev/null and the status is not used, since the tool is expected
    // to die.
    const int status =
        std::system((std::string("strace -f -o /dev/null -e "
                                 "inject=pwrite64:signal=SIGKILL:when=6 '") +
                     RECFIELD_PATH + "' add S.FLD --name TOWN --format @@ " + ">/dev/null 2>&1")
                        .c_str());
    // Without strace the command above could not start the tool, so nothing was changed and there
    // is nothing to roll back.
    if (std::system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed";
    (void)status;
    // The journal left behind proves that the kill came during the change; without it the checks
    // below would pass trivially.
    ASSERT_TRUE(NameTaken("S.jnl"));
    // list merely reads, yet it has to undo the unfinished add first. Afterwards the journal is
    // gone, the files equal those from before the add, and TOWN is not listed.
    EXPECT_EQ(Run("list S.FLD"), 0) << err_;
    EXPECT_FALSE(NameTaken("S.jnl"));
    EXPECT_EQ(Snapshot("."), before);
    EXPECT_EQ(out_.find("TOWN"), std::string::npos);
}

} // namespace
} // namespace zorbix
