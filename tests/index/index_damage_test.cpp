// Damaged index files: every case ends with an error that names the file, within a bound,
// and writes nothing outside the index's own files.
#include "index/index_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "index/index_file.h"
#include "platform/files.h"
#include "recfield/recfield_lib.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Goes through SetWord so that the bytes have the same layout as the words the tests write into
// the directory.
std::string Word(int value)
{
    std::string bytes(2, '\0');
    SetWord(bytes, 0, value);
    return bytes;
}

// Record n of a node file with key length 4.
void PutNode(const std::string& file, int n, const std::string& key, int left, int right,
             int parent, int data)
{
    std::string bytes = ReadFile(file);
    std::string record = key;
    // Pads a short key with blanks to the 4 bytes of the key length, and would cut a longer one.
    // With five 2-byte words after it the record is 14 bytes.
    record.resize(4, ' ');
    record += Word(left) + Word(right) + Word(parent) + Word(data) + Word(0);
    // Records count from 1 and have no header before them, so record 3 starts at byte 28.
    const size_t at = (static_cast<size_t>(n) - 1) * 14;
    // A record past the end lengthens the file, and the gap is filled with zero bytes: writing
    // record 5 into a file of three grows it from 42 to 70 bytes.
    if (bytes.size() < at + 14)
        bytes.resize(at + 14, '\0');
    bytes.replace(at, 14, record);
    WriteFile(file, bytes);
}

// What the index fault of `call` says; "" when it throws none.
std::string FaultText(const std::function<void()>& call)
{
    // Only IndexFault is turned into text. Another exception passes through and fails the test
    // that made the call.
    try {
        call();
    } catch (const IndexFault& e) {
        return e.what();
    }
    return "";
}

// Overwrites the three counters of index n in the directory without checking them, so that a case
// can store values that contradict each other or the node file. For the chain of three nodes the
// undamaged values are count 3, next record 4 and free head 0.
void SetCounters(int n, int count, int next, int free_head)
{
    std::string directory = ReadFile("SAMPLE.key");
    SetWord(directory, KeyCountOffset(n), count);
    SetWord(directory, NextRecordOffset(n), next);
    SetWord(directory, FreeHeadOffset(n), free_head);
    WriteFile("SAMPLE.key", directory);
}

// A healthy index 2 (key length 4) holding B, D and F as a chain to the right.
void MakeChain()
{
    // The manager is local, so it is gone before a test damages the files. B, D and F arrive in
    // rising order and become records 1, 2 and 3, each the right child of the one before. Each add
    // must answer node 1, although the keys go to different records. A failing ASSERT leaves this
    // function only, not the test that called it.
    IndexManager index;
    index.IndexCreate(2, "SAMPLE", 4, "SAMPLE");
    index.IndexOpen(2, "SAMPLE.FLD");
    for (const char* key : {"B", "D", "F"})
        ASSERT_EQ(index.IndexCommand(IndexOp::Add, 2, {.key = key, .record = 1}).node, 1);
}

// The name is padded or cut to exactly 32 bytes, so the replacement keeps the directory's size and
// the entries behind it in place. An empty name gives an entry of blanks.
void SetName(int n, const std::string& name)
{
    std::string directory = ReadFile("SAMPLE.key");
    std::string field = name;
    field.resize(32, ' ');
    directory.replace(static_cast<size_t>(NodeNameOffset(n)), 32, field);
    WriteFile("SAMPLE.key", directory);
}

// Each case spoils one thing in a sound index, and the open must throw a fault containing the
// given text, leave the index closed and change neither the directory nor the database file.
TEST(IndexOpen, RefusesDamagedDirectoriesAndNodeFiles)
{
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* error; // a part of the fault
    };
    // The expected text is the file or value to blame. A bad name that is a path or another file
    // must appear in the fault, while "." and ".." are reported against the directory. Cutting the
    // node file to 20 bytes leaves one whole 14-byte record and part of the second.
    const Case cases[] = {
        {"no directory file", [] { std::remove("SAMPLE.key"); },
         "Cannot open SAMPLE.key: No such file or directory"},
        {"no node file", [] { std::remove("SAMPLE.F2"); },
         "Cannot open SAMPLE.F2: No such file or directory"},
        {"short directory", [] { WriteFile("SAMPLE.key", ReadFile("SAMPLE.key").substr(0, 100)); },
         "SAMPLE.key"},
        {"key length 1",
         [] {
             std::string d = ReadFile("SAMPLE.key");
             SetWord(d, KeyLengthOffset(2), 1);
             WriteFile("SAMPLE.key", d);
         },
         "key length 1"},
        {"key length 300",
         [] {
             std::string d = ReadFile("SAMPLE.key");
             SetWord(d, KeyLengthOffset(2), 300);
             WriteFile("SAMPLE.key", d);
         },
         "key length 300"},
        {"blank entry", [] { SetName(2, ""); }, "holds no index 2"},
        {"path up", [] { SetName(2, "../SAMPLE.F2"); }, "../SAMPLE.F2"},
        {"absolute path", [] { SetName(2, "/tmp/SAMPLE.F2"); }, "/tmp/SAMPLE.F2"},
        {"dot", [] { SetName(2, "."); }, "SAMPLE.key"},
        {"dot dot", [] { SetName(2, ".."); }, "SAMPLE.key"},
        {"the database file", [] { SetName(2, "SAMPLE.FLD"); }, "SAMPLE.FLD"},
        {"the directory file", [] { SetName(2, "SAMPLE.key"); }, "SAMPLE.key"},
        {"another index's file", [] { SetName(2, "SAMPLE.F1"); }, "SAMPLE.F1"},
        {"truncated node file", [] { WriteFile("SAMPLE.F2", ReadFile("SAMPLE.F2").substr(0, 20)); },
         "SAMPLE.F2"},
        {"next record 0", [] { SetCounters(2, 3, 0, 0); }, "SAMPLE.key"},
        {"count above the records", [] { SetCounters(2, 9, 4, 0); }, "SAMPLE.key"},
        {"free head past the next record", [] { SetCounters(2, 3, 4, 7); }, "SAMPLE.key"},
        {"negative count", [] { SetCounters(2, -1, 4, 0); }, "SAMPLE.key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        MakeChain();
        // Gives the case that names the database file as its node file a real file to hit. It is
        // empty, so a single byte written to it shows below.
        WriteFile("SAMPLE.FLD", "");
        c.damage();
        // Read after the damage, so the comparison is with the damaged directory. It is empty when
        // the case removed the file, which the existence test below relies on.
        const std::string key_before = ReadFile("SAMPLE.key");
        IndexManager index;
        const std::string fault = FaultText([&] { index.IndexOpen(2, "SAMPLE.FLD"); });
        EXPECT_NE(fault.find(c.error), std::string::npos) << fault;
        EXPECT_FALSE(index.IsOpen(2));
        EXPECT_EQ(ReadFile("SAMPLE.key"), key_before);
        EXPECT_EQ(ReadFile("SAMPLE.FLD"), "");
        // Nothing was created: neither the missing files nor one outside the folder.
        EXPECT_EQ(FileExists("SAMPLE.key"), !key_before.empty());
        // Only the "path up" case points outside the folder, so a file found there counts against
        // that case alone.
        EXPECT_FALSE(FileExists("../SAMPLE.F2") && std::string(c.what) == "path up");

        // A command on the index that failed to open is refused, not run.
        EXPECT_THROW(index.IndexCommand(IndexOp::First, 2, {.key = "", .record = 5, .node = 5}),
                     IndexFault);
    }
}

TEST(IndexOpen, IndexNumberOutside1To20IsRefused)
{
    TempDir dir;
    MakeChain();
    // The values just outside each end of the range, and a negative one.
    for (const int n : {0, 21, -1}) {
        SCOPED_TRACE(n);
        IndexManager index;
        EXPECT_NE(FaultText([&] { index.IndexOpen(n, "SAMPLE.FLD"); }), "");
    }
    IndexManager index;
    // The same manager is used for both opens, to show that a refusal does not spoil the next one.
    EXPECT_THROW(index.IndexOpen(0, "SAMPLE.FLD"), IndexFault);
    EXPECT_NO_THROW(index.IndexOpen(2, "SAMPLE.FLD")); // a refused open leaves no trace
}

// Trees whose links are damaged after the index was opened: each command ends, reports the
// node file, and leaves the files as they were.
TEST(IndexCommand, DamagedTreesThrowAFaultNamingTheNodeFile)
{
    // The first character of letter is cast to the command; key, record and node form the cursor
    // handed to it.
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* letter;
        const char* key;
        int16_t record, node;
    };
    // With F's right link set to 1 the chain runs 1, 2, 3, 1 and so on, and "Z" sorts after all
    // three keys, so a search or an add would go right forever without a bound. In the last case
    // count 2 plus one free record still agrees with next record 4, so the open accepts it, but
    // free head 3 is F, still linked in the tree.
    const Case cases[] = {
        {"right child back to the root", [] { PutNode("SAMPLE.F2", 3, "F", 0, 1, 2, 1); }, "L", "",
         0, 0},
        {"search loops", [] { PutNode("SAMPLE.F2", 3, "F", 0, 1, 2, 1); }, "S", "Z", 0, 0},
        {"exact search loops", [] { PutNode("SAMPLE.F2", 3, "F", 0, 1, 2, 1); }, "E", "Z", 0, 0},
        {"add descends a cycle", [] { PutNode("SAMPLE.F2", 3, "F", 0, 1, 2, 1); }, "A", "Z", 4, 0},
        {"left child to itself", [] { PutNode("SAMPLE.F2", 1, "B", 1, 2, 1, 1); }, "F", "", 0, 0},
        {"child beyond the file", [] { PutNode("SAMPLE.F2", 1, "B", 500, 2, 0, 1); }, "F", "", 0,
         0},
        {"child past the next record",
         [] {
             // Child 4 equals the next record, so it was never handed out. Record 5 makes the file
             // reach past it, so the file's length alone cannot expose the link.
             PutNode("SAMPLE.F2", 1, "B", 4, 2, 0, 1);
             PutNode("SAMPLE.F2", 5, "", 0, 0, 0, 0); // the file is long enough
         },
         "F", "", 0, 0},
        {"parent cycle on the climb",
         [] {
             // D and F name each other as parent. F has no right child, so the step to the next
             // key has to climb, and the climb goes 3, 2, 3.
             PutNode("SAMPLE.F2", 2, "D", 0, 3, 3, 1);
             PutNode("SAMPLE.F2", 3, "F", 0, 0, 2, 1);
         },
         "N", "", 1, 3},
        {"a freed record in the tree", [] { PutNode("SAMPLE.F2", 3, "F", 0, 0, 2, 0); }, "L", "", 0,
         0},
        {"a child that names another parent", [] { PutNode("SAMPLE.F2", 3, "F", 0, 0, 1, 1); }, "L",
         "", 0, 0},
        {"delete under a parent that does not link to it",
         [] {
             // D still names B as its parent, but B's right link now skips to F, so unlinking D
             // through B would change the wrong link.
             PutNode("SAMPLE.F2", 2, "D", 0, 0, 1, 1);
             PutNode("SAMPLE.F2", 1, "B", 0, 3, 0, 1);
         },
         "D", "", 1, 2},
        {"delete walks a cycle",
         [] {
             // Both of D's links lead to F, and F's right link leads to itself, so a walk to the
             // right below D never ends.
             PutNode("SAMPLE.F2", 2, "D", 3, 3, 1, 1);
             PutNode("SAMPLE.F2", 3, "F", 0, 3, 2, 1);
         },
         "D", "", 1, 2},
        {"a free head that is in use", [] { SetCounters(2, 2, 4, 3); }, "A", "Z", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        MakeChain();
        c.damage();
        IndexManager index;
        // The damage is already in the file, and the open must still succeed: bad links are found
        // by the command that meets them.
        ASSERT_NO_THROW(index.IndexOpen(2, "SAMPLE.FLD"));
        // Taken after the open, so a difference below comes from the command. Adds and deletes
        // must therefore leave no half-made change behind when they fault.
        const std::string nodes = ReadFile("SAMPLE.F2"), directory = ReadFile("SAMPLE.key");
        const auto command = static_cast<IndexOp>(c.letter[0]);
        const std::string fault = FaultText([&] {
            index.IndexCommand(command, 2, {.key = c.key, .record = c.record, .node = c.node});
        });
        EXPECT_NE(fault.find("SAMPLE.F2"), std::string::npos) << fault;
        EXPECT_EQ(ReadFile("SAMPLE.F2"), nodes);
        EXPECT_EQ(ReadFile("SAMPLE.key"), directory);
    }
}

TEST(IndexCommand, ASoundCommandAfterARefusedOneRuns)
{
    TempDir dir;
    MakeChain();
    IndexManager index;
    index.IndexOpen(2, "SAMPLE.FLD");
    // Index 5 was never opened in this manager. The refusal must leave index 2 usable, whose first
    // key B is in node 1.
    EXPECT_NE(FaultText([&] { index.IndexCommand(IndexOp::First, 5, {}); }), ""); // not open
    EXPECT_EQ(index.IndexCommand(IndexOp::First, 2, {}).node, 1);
}

TEST(IndexOpen, OpeningAnotherDirectoryClosesTheIndexesOfTheFirst)
{
    TempDir dir;
    MakeChain();
    IndexManager other_maker;
    other_maker.IndexCreate(1, "OTHER", 4, "OTHER");
    IndexManager index;
    index.IndexOpen(2, "SAMPLE.FLD");
    // The two indexes have different numbers, so index 2 is closed because the directory changed,
    // not because its place was taken.
    ASSERT_NO_THROW(index.IndexOpen(1, "OTHER.FLD"));
    EXPECT_TRUE(index.IsOpen(1));
    EXPECT_FALSE(index.IsOpen(2)); // its counters would be OTHER's
}

} // namespace
} // namespace zorbix

namespace zorbix {
namespace {

// Random bytes thrown into a sound index: whatever the commands and the check meet, they
// end (a hang would stall the test) and touch no file but the index's own.
TEST(IndexCommand, RandomlyDamagedFilesNeverHang)
{
    // A fixed seed gives the same sequence of numbers in each run, so a trial that fails can be
    // repeated.
    std::mt19937 random(99);
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE(trial);
        TempDir dir;
        {
            // The inner scope ends this manager before the files are altered. Its commands run
            // outside FaultText, so a fault while building the sound index fails the test.
            IndexManager index;
            index.IndexCreate(2, "SAMPLE", 4, "SAMPLE");
            index.IndexOpen(2, "SAMPLE.FLD");
            // 30 adds draw from the 20 letters A to T, so some keys are bound to repeat; the
            // record numbers 1 to 30 tell equal keys apart.
            for (int i = 0; i < 30; ++i)
                index.IndexCommand(IndexOp::Add, 2,
                                   {.key = std::string(1, static_cast<char>('A' + random() % 20)),
                                    .record = static_cast<int16_t>(1 + i)});
            // Picks nodes 2 to 26 and may pick one twice, which must not throw either.
            for (int i = 0; i < 5; ++i)
                index.IndexCommand(
                    IndexOp::Delete, 2,
                    {.key = "", .record = 1, .node = static_cast<int16_t>(2 + random() % 25)});
        }
        std::string nodes = ReadFile("SAMPLE.F2");
        // One to four bytes get values from 0 to 39, small enough that a damaged link can still
        // look like a plausible record number.
        for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
            nodes[random() % nodes.size()] = static_cast<char>(random() % 40);
        WriteFile("SAMPLE.F2", nodes);
        // Every fifth trial also changes one byte of the directory, at one of four places 42 bytes
        // apart, starting at index 2's key length.
        if (trial % 5 == 0) {
            std::string directory = ReadFile("SAMPLE.key");
            directory[static_cast<size_t>(KeyLengthOffset(2) +
                                          42 * static_cast<int>(random() % 4))] =
                static_cast<char>(random() % 40);
            WriteFile("SAMPLE.key", directory);
        }
        (void)CheckIndex("SAMPLE.FLD", 2);
        IndexManager index;
        // The damage may already be refused here. Then the loop below does not run, and only the
        // file count is still checked.
        const bool opened = FaultText([&] { index.IndexOpen(2, "SAMPLE.FLD"); }).empty();
        for (int i = 0; i < 40 && opened; ++i) {
            const auto command = static_cast<IndexOp>("FLSENPAD"[random() % 8]);
            // Records up to 34 and nodes up to 39 reach past the 30 that were added, so cursors
            // pointing at nothing are tried as well.
            const IndexCursor at{std::string(1, static_cast<char>('A' + random() % 20)),
                                 static_cast<int16_t>(random() % 35),
                                 static_cast<int16_t>(random() % 40)};
            // A command may succeed or fault on damaged data; both are accepted, but a fault has
            // to name one of the index's files.
            const std::string fault = FaultText([&] { index.IndexCommand(command, 2, at); });
            if (!fault.empty())
                EXPECT_NE(fault.find("SAMPLE"), std::string::npos) << fault;
        }
        // SAMPLE.FLD was only passed as a name, so neither the check nor the open may have created
        // it.
        EXPECT_EQ(ListFiles("*").size(), 2u); // SAMPLE.key and SAMPLE.F2 alone
    }
}

} // namespace
} // namespace zorbix
