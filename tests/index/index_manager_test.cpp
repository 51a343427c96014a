/*
 * Runs index commands through the shared fixture and checks the answers together with the bytes
 * they leave in the directory (SAMPLE.key) and the node files. Make has to come before the other
 * commands, since it creates the index and opens it; each test then adds keys and reads nodes back
 * from disk by record number. Next and Prev start from the node of an earlier answer, so walks
 * feed one result into the next command. Some tests open a second manager on the same files, to
 * show that the state on disk is enough by itself. The last test compares a long random run with a
 * multiset.
 */
#include "index/index_manager.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "index/index_file.h"
#include "index/index_fixture.h"
#include "platform/files.h"
#include "recfield/recfield_lib.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::IndexTest;
using test::NodeBytes;
using test::ReadFile;
using test::Result;
using test::TempDir;
using test::WriteFile;

TEST_F(IndexTest, AgeAndNameGiveTheDocumentedBytes)
{
    Make(2, 16);
    Add("AGE", 3);
    Add("NAME", 1);
    // A node is its key followed by five two-byte words: left, right, parent, data and link. AGE
    // is the root in record 1; NAME sorts after it, so it is the right child in record 2. The
    // blank third record is the next one to be used, which makes 3 * 26 = 78 bytes.
    const std::string expected = NodeBytes(Padded("AGE"), 0, 2, 0, 3) +
                                 NodeBytes(Padded("NAME"), 0, 0, 1, 1) +
                                 NodeBytes(std::string(16, '\0'), 0, 0, 0, 0);
    EXPECT_EQ(ReadFile("SAMPLE.F2"), expected);
    // The directory on disk already holds the counters: no close needed.
    const std::string directory = ReadFile("SAMPLE.key");
    ASSERT_EQ(directory.size(), 872u);
    EXPECT_EQ(GetWord(directory, KeyLengthOffset(2)), 16);
    EXPECT_EQ(GetWord(directory, KeyCountOffset(2)), 2);
    EXPECT_EQ(GetWord(directory, NextRecordOffset(2)), 3);
    EXPECT_EQ(GetWord(directory, FreeHeadOffset(2)), 0);
    // Eight bytes hold the start of the directory's own file name, so "SAMPLE.key" is cut to
    // "SAMPLE.k".
    EXPECT_EQ(directory.substr(24, 8), "SAMPLE.k");
    EXPECT_EQ(directory.substr(static_cast<size_t>(NodeNameOffset(2)), 32),
              Padded("SAMPLE.F2", 32));
}

TEST_F(IndexTest, CreateKeepsTheOtherEntriesAndNamesTheNodeFile)
{
    Make(2, 16);
    Add("AGE", 3);
    // Index 1 shares the directory with index 2, so creating it must leave the counters of index 2
    // alone: one key, next record 2.
    index_.IndexCreate(1, "SAMPLE.FLD", 16, "SAMPLE");
    EXPECT_EQ(ReadFile("SAMPLE.F1"), NodeBytes(std::string(16, '\0'), 0, 0, 0, 0));
    const std::string directory = ReadFile("SAMPLE.key");
    EXPECT_EQ(GetWord(directory, KeyCountOffset(2)), 1);
    EXPECT_EQ(GetWord(directory, NextRecordOffset(2)), 2);
    EXPECT_EQ(GetWord(directory, KeyLengthOffset(1)), 16);
    EXPECT_EQ(GetWord(directory, NextRecordOffset(1)), 1);

    index_.IndexCreate(3, "PROGRAMS.FLD", 8, "PROGRAMS");
    EXPECT_EQ(ReadFile("PROGRAMS.key").substr(24, 8), "PROGRAMS");
    // A new node file is one blank record: 8 key bytes and 10 bytes of words.
    EXPECT_EQ(ReadFile("PROGRAMS.F3").size(), 18u);
}

// A refusal is silent: IndexCreate throws nothing, makes no file and leaves an existing directory
// as it was.
TEST_F(IndexTest, CreateRefusesKeyLengthsOutside2To255)
{
    for (const int length : {1, 256, 0, -5}) {
        SCOPED_TRACE(length);
        index_.IndexCreate(2, "SAMPLE.FLD", length, "SAMPLE");
        EXPECT_FALSE(FileExists("SAMPLE.key"));
        EXPECT_FALSE(FileExists("SAMPLE.F2"));
    }
    Make(2, 16);
    const std::string before = ReadFile("SAMPLE.key");
    index_.IndexCreate(2, "SAMPLE.FLD", 256, "SAMPLE");
    EXPECT_EQ(ReadFile("SAMPLE.key"), before);
}

// Opening reads: a record past the tree, whatever it holds, stays as it is.
TEST_F(IndexTest, OpenWritesNothing)
{
    Make(2, 4);
    for (const char* key : {"C", "A", "E", "B", "D"})
        Add(key, 1);
    std::string bytes = ReadFile("SAMPLE.F2");
    ASSERT_EQ(bytes.size(), 6u * 14);
    // Five keys fill records 1 to 5, so offset 70 is record 6, the blank next record.
    bytes.replace(5 * 14, 14, std::string(14, 'x'));
    bytes += std::string(14, 'y'); // record 7, past the next record
    WriteFile("SAMPLE.F2", bytes);
    // A second manager has to take its counters from the files, not from what index_ holds in
    // memory.
    IndexManager other;
    ASSERT_NO_THROW(other.IndexOpen(2, "SAMPLE.FLD"));
    EXPECT_EQ(ReadFile("SAMPLE.F2"), bytes);
    EXPECT_EQ(other.KeyCount(2), 5);
    EXPECT_EQ(other.IndexStatus(2), 1);
}

TEST_F(IndexTest, EmptyIndexAnswersNodeZeroAndCutsTheKey)
{
    Make(2, 16);
    EXPECT_EQ(index_.IndexStatus(2), 0);
    for (const IndexOp op : {IndexOp::First, IndexOp::Last, IndexOp::Search, IndexOp::Exact,
                             IndexOp::Next, IndexOp::Prev, IndexOp::Delete}) {
        SCOPED_TRACE(static_cast<char>(op));
        // The key has 21 characters and comes back cut to 16. The record number passes through
        // unchanged, while the node given, 5, is replaced by 0.
        const Result r = Run(op, "ABCDEFGHIJKLMNOPQRSTU", 7, 5);
        EXPECT_EQ(r.node, 0);
        EXPECT_EQ(r.record_number, 7);
        EXPECT_EQ(r.key, "ABCDEFGHIJKLMNOP");
    }
}

TEST_F(IndexTest, FirstAddBecomesTheRoot)
{
    Make(2, 16);
    Add("B", 7);
    const NodeRecord root = Node(1);
    EXPECT_EQ(root.key, Padded("B"));
    EXPECT_EQ(root.parent, 0);
    EXPECT_EQ(root.data, 7);
    EXPECT_EQ(index_.NextRecord(2), 2);
    EXPECT_EQ(index_.KeyCount(2), 1);
    EXPECT_EQ(index_.IndexStatus(2), 1);
}

TEST_F(IndexTest, SearchesInAChainToTheRight)
{
    Make(2, 16);
    Add("B", 1);
    Add("D", 2);
    Add("F", 3);
    struct Case {
        IndexOp op;
        const char* key;
        int node, record;
        const char* found;
    };
    using enum IndexOp;
    // Search answers with the last node on its way down. "C" goes right at B and left at D, where
    // there is no child, so D is found. Exact gives node 0 and record 0 for the same key, but
    // still returns the key padded.
    const Case cases[] = {
        {Search, "C", 2, 2, "D"}, {Search, "E", 3, 3, "F"}, {Search, "A", 1, 1, "B"},
        {Search, "D", 2, 2, "D"}, {Exact, "C", 0, 0, "C"},  {Exact, "F", 3, 3, "F"},
        {First, "", 1, 1, "B"},   {Last, "", 3, 3, "F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.op)) + " " + c.key);
        // 99 belongs to no entry, so a record number merely handed back would show.
        const Result r = Run(c.op, c.key, 99);
        EXPECT_EQ(r.node, c.node);
        EXPECT_EQ(r.record_number, c.record);
        EXPECT_EQ(r.key, Padded(c.found));
    }
}

// At either end Next and Prev put the caller's arguments back, but only when the record
// number and the node were both set; otherwise they come back empty.
TEST_F(IndexTest, NextAndPreviousAtTheEndsRestoreTheArguments)
{
    Make(2, 16);
    Add("B", 1);
    Add("D", 2);
    Add("F", 3);
    struct Case {
        const char* name;
        IndexOp op;
        Result in, out;
    };
    // The node alone decides where a move starts: from node 3 without a record number, Prev still
    // reaches D. The record number matters only when there is nowhere to go. A restored key comes
    // back unpadded, as it was given.
    const Case cases[] = {
        {"next from the last", IndexOp::Next, {"anything", 3, 3}, {"anything", 3, 3}},
        {"prev from the first", IndexOp::Prev, {"x", 1, 1}, {"x", 1, 1}},
        {"next without a node", IndexOp::Next, {"x", 5, 0}, {"", 0, 0}},
        {"prev without a record number moves on", IndexOp::Prev, {"x", 0, 3}, {Padded("D"), 2, 2}},
        {"next from the last without a record number", IndexOp::Next, {"x", 0, 3}, {"", 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Run(c.op, c.in.key, c.in.record_number, c.in.node);
        EXPECT_EQ(r.key, c.out.key);
        EXPECT_EQ(r.record_number, c.out.record_number);
        EXPECT_EQ(r.node, c.out.node);
    }
}

TEST_F(IndexTest, EqualKeysFollowTheEarlierOne)
{
    Make(2, 16);
    Add("B", 1);
    Add("D", 2);
    Add("F", 3);
    Add("D", 9);
    // An equal key goes right: past B, past the first D, then left at F, which has no left child
    // yet.
    EXPECT_EQ(Node(3).left, 4); // the second D is the left child of F
    EXPECT_EQ(Node(4).parent, 3);
    Result r = Run(IndexOp::Next, "", 2, 2);
    EXPECT_EQ(r.node, 4);
    EXPECT_EQ(r.record_number, 9);
    r = Run(IndexOp::Next, "", 9, 4);
    EXPECT_EQ(r.node, 3);
    EXPECT_EQ(r.key, Padded("F"));
    // Node 4 has no left child, so the previous entry is found by climbing: past F, reached from
    // its left, to the first D, reached from its right.
    r = Run(IndexOp::Prev, "", 9, 4);
    EXPECT_EQ(r.node, 2);
    EXPECT_EQ(r.record_number, 2);
    r = Run(IndexOp::Exact, "D");
    EXPECT_EQ(r.record_number, 2); // the first in key order
}

TEST_F(IndexTest, AddRefusesWithoutChange)
{
    Make(2, 16);
    Add("B", 1);
    const std::string nodes = ReadFile("SAMPLE.F2"), directory = ReadFile("SAMPLE.key");
    EXPECT_EQ(Run(IndexOp::Add, "C", 0).node, -1);
    EXPECT_EQ(Run(IndexOp::Add, "C", -4).node, -1);
    // An empty key is reported before a bad record number: with both wrong the answer is -2, not
    // -1.
    EXPECT_EQ(Run(IndexOp::Add, "", 0).node, -2);
    EXPECT_EQ(Run(IndexOp::Add, "", 5).node, -2);
    EXPECT_EQ(ReadFile("SAMPLE.F2"), nodes);
    EXPECT_EQ(ReadFile("SAMPLE.key"), directory);
    EXPECT_EQ(index_.KeyCount(2), 1);

    // A node file that cannot grow: next record 32767 and no released record.
    std::string full = directory;
    SetWord(full, NextRecordOffset(2), 32767);
    WriteFile("SAMPLE.key", full);
    std::string grown = nodes;
    // 32766 records of 26 bytes end just before record 32767, so the file's size agrees with the
    // counter set above.
    grown.resize(32766u * 26, '\0');
    WriteFile("SAMPLE.F2", grown);
    IndexManager other;
    ASSERT_NO_THROW(other.IndexOpen(2, "SAMPLE.FLD"));
    const std::string before = ReadFile("SAMPLE.F2");
    // A full file is reported before bad arguments: even an empty key with record number 0 gives
    // -3.
    for (const auto& [key, record] : {std::pair<std::string, int16_t>{"C", 5}, {"", 0}}) {
        EXPECT_EQ(other.IndexCommand(IndexOp::Add, 2, {.key = key, .record = record}).node, -3);
    }
    EXPECT_EQ(ReadFile("SAMPLE.F2"), before);
    EXPECT_EQ(other.KeyCount(2), 1);
}

// As a signed char, \xC9 would be negative and sort before "B"; as an unsigned byte it is greater
// than "a" and comes last.
TEST_F(IndexTest, KeysCompareAsUnsignedBytes)
{
    Make(2, 4);
    Add("\xC9", 1);
    Add("a", 2);
    Add("B", 3);
    EXPECT_EQ(Run(IndexOp::First).record_number, 3);
    EXPECT_EQ(Run(IndexOp::Last).record_number, 1);
}

// Random adds and deletes with a few keys, so duplicates are common; after each step the
// walk in key order equals the multiset, the files keep every invariant and a second
// manager opening the files sees the same counters.
TEST_F(IndexTest, RandomSequencesKeepTheTreeTrue)
{
    Make(3, 3);
    // The fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
    std::mt19937 random(20240607);
    std::multiset<std::pair<std::string, int>> expected;
    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE(step);
        // Three steps in five add, so the tree grows by about 300 entries over the run while
        // deletes keep releasing records for reuse.
        const bool add = expected.empty() || random() % 5 < 3;
        if (add) {
            const std::string key(1, static_cast<char>('A' + random() % 12));
            const auto record = static_cast<int16_t>(1 + random() % 500);
            ASSERT_EQ(Run(IndexOp::Add, key, record, 0, 3).node, 1);
            expected.insert({Padded(key, 3), record});
        } else {
            // Delete an entry chosen at random from the walk.
            Result at = Run(IndexOp::First, "", 0, 0, 3);
            for (int skip = static_cast<int>(random() % expected.size()); skip > 0; --skip)
                at = Run(IndexOp::Next, at.key, at.record_number, at.node, 3);
            // Erasing by iterator removes one entry; erasing by value would remove all equal
            // pairs, though the index loses just one.
            expected.erase(expected.find({at.key, at.record_number}));
            ASSERT_EQ(Run(IndexOp::Delete, "", at.record_number, at.node, 3).node, 1);
        }
        std::vector<std::pair<std::string, int>> walked;
        Result r = Run(IndexOp::First, "", 0, 0, 3);
        // The size bound ends the walk if damaged links form a loop; the one entry too many then
        // makes the comparison fail.
        while (r.node != 0 && walked.size() <= expected.size()) {
            walked.emplace_back(r.key, r.record_number);
            const int16_t before = r.node;
            r = Run(IndexOp::Next, r.key, r.record_number, r.node, 3);
            // At the last entry Next gives back its arguments, since both numbers are set, so an
            // unchanged node marks the end.
            if (r.node == before)
                break;
        }
        // Equal keys are in insertion order, so compare the keys and the sets of pairs.
        std::multiset<std::pair<std::string, int>> walked_set(walked.begin(), walked.end());
        ASSERT_EQ(walked_set, expected);
        for (size_t i = 1; i < walked.size(); ++i)
            ASSERT_LE(walked[i - 1].first, walked[i].first);
        const std::vector<std::string> faults = CheckIndex("SAMPLE.FLD", 3);
        // The message is built only when the assertion fails, so front() is not called on an empty
        // list.
        ASSERT_TRUE(faults.empty()) << faults.front();
        if (step % 100 == 0) {
            IndexManager reopened;
            ASSERT_NO_THROW(reopened.IndexOpen(3, "SAMPLE.FLD"));
            EXPECT_EQ(reopened.KeyCount(3), static_cast<int>(expected.size()));
            EXPECT_EQ(reopened.NextRecord(3), index_.NextRecord(3));
            EXPECT_EQ(reopened.FreeHead(3), index_.FreeHead(3));
        }
    }
}

} // namespace
} // namespace zorbix
