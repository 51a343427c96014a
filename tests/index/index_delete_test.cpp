// Deleting entries: the root copied into record 1, inner nodes unlinked without copying
// keys, released records reused, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "index/index_file.h"
#include "index/index_fixture.h"
#include "index/index_manager.h"
#include "recfield/recfield_lib.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::IndexTest;
using test::NodeBytes;
using test::ReadFile;
using test::Result;
using test::WriteFile;

TEST_F(IndexTest, DeletingTheRootCopiesTheLeftChildIntoRecordOne)
{
    Make(2, 16);
    Add("D", 1);
    Add("B", 2);
    Add("F", 3);
    EXPECT_EQ(Run(IndexOp::Delete, "", 1, 1).node, 1);
    const NodeRecord root = Node(1);
    EXPECT_EQ(root.key, Padded("B"));
    EXPECT_EQ(root.data, 2);
    EXPECT_EQ(root.parent, 0);
    EXPECT_EQ(root.left, 0);
    EXPECT_EQ(root.right, 3);
    EXPECT_EQ(Node(3).parent, 1);
    const NodeRecord released = Node(2);
    EXPECT_EQ(released.key, std::string(16, '\0'));
    EXPECT_EQ(released.data, 0);
    EXPECT_EQ(index_.KeyCount(2), 2);
    EXPECT_EQ(index_.FreeHead(2), 2);
    EXPECT_EQ(index_.NextRecord(2), 4);

    Add("C", 4); // reuses the released record
    EXPECT_EQ(Node(2).key, Padded("C"));
    EXPECT_EQ(Node(2).parent, 3);
    EXPECT_EQ(Node(3).left, 2);
    EXPECT_EQ(index_.FreeHead(2), 0);
    EXPECT_EQ(index_.NextRecord(2), 4);
    EXPECT_EQ(ReadFile("SAMPLE.F2").size(), 4u * 26);
    EXPECT_TRUE(CheckIndex("SAMPLE.FLD", 2).empty());
}

TEST_F(IndexTest, DeletingInnerNodesHangsSubtreesWithoutCopyingKeys)
{
    Make(2, 16);
    for (const char* key : {"M", "F", "C", "H", "G", "J"})
        Add(key, 1);
    // F (record 2) has C (3) on the left and H (4) on the right: C takes F's place and H
    // hangs to the right of the greatest node under C, which is C itself.
    EXPECT_EQ(Run(IndexOp::Delete, "", 1, 2).node, 1);
    EXPECT_EQ(Node(1).left, 3);
    EXPECT_EQ(Node(3).parent, 1);
    EXPECT_EQ(Node(3).right, 4);
    EXPECT_EQ(Node(4).parent, 3);
    EXPECT_EQ(Node(3).key, Padded("C"));
    EXPECT_EQ(index_.FreeHead(2), 2);
    // C has only a right child now: H moves up under M.
    EXPECT_EQ(Run(IndexOp::Delete, "", 1, 3).node, 1);
    EXPECT_EQ(Node(1).left, 4);
    EXPECT_EQ(Node(4).parent, 1);
    EXPECT_EQ(index_.FreeHead(2), 3);
    EXPECT_EQ(Node(3).link, 2); // the free chain runs 3, 2
    EXPECT_EQ(index_.KeyCount(2), 4);
    Add("A", 1);
    EXPECT_EQ(Node(4).left, 5); // G stays under H
    EXPECT_EQ(Node(5).left, 3); // A took the first released record
    EXPECT_EQ(index_.FreeHead(2), 2);
    EXPECT_EQ(index_.NextRecord(2), 7);
    EXPECT_TRUE(CheckIndex("SAMPLE.FLD", 2).empty());
}

TEST_F(IndexTest, DeletingARootWithOnlyARightChildCopiesIt)
{
    Make(2, 16);
    Add("B", 1);
    Add("D", 2);
    Add("C", 3);
    Add("E", 4);
    EXPECT_EQ(Run(IndexOp::Delete, "", 1, 1).node, 1);
    const NodeRecord root = Node(1);
    EXPECT_EQ(root.key, Padded("D"));
    EXPECT_EQ(root.data, 2);
    EXPECT_EQ(root.left, 3);
    EXPECT_EQ(root.right, 4);
    EXPECT_EQ(Node(3).parent, 1);
    EXPECT_EQ(Node(4).parent, 1);
    EXPECT_EQ(index_.FreeHead(2), 2);
    EXPECT_TRUE(CheckIndex("SAMPLE.FLD", 2).empty());
}

TEST_F(IndexTest, DeletingTheOnlyEntryEmptiesTheIndex)
{
    Make(2, 16);
    Add("B", 7);
    EXPECT_EQ(Run(IndexOp::Delete, "", 7, 1).node, 1);
    EXPECT_EQ(index_.KeyCount(2), 0);
    EXPECT_EQ(index_.NextRecord(2), 1);
    EXPECT_EQ(index_.FreeHead(2), 0);
    EXPECT_EQ(index_.IndexStatus(2), 0);
    EXPECT_EQ(Node(1).key, std::string(16, '\0'));
    EXPECT_EQ(Node(1).data, 0);
    EXPECT_EQ(Run(IndexOp::First, "", 5).node, 0);
    const std::string directory = ReadFile("SAMPLE.key");
    EXPECT_EQ(GetWord(directory, KeyCountOffset(2)), 0);
    EXPECT_EQ(GetWord(directory, NextRecordOffset(2)), 1);
    Add("Z", 3); // and it works on
    EXPECT_EQ(Node(1).key, Padded("Z"));
}

// A delete without a record number or a node is refused (node 0); one of a node that is not
// in the tree finds nothing to do (status 1). Neither changes a file.
TEST_F(IndexTest, DeleteRefusals)
{
    Make(2, 16);
    Add("B", 1);
    Add("D", 2);
    const std::string nodes = ReadFile("SAMPLE.F2"), directory = ReadFile("SAMPLE.key");
    struct Case {
        const char* name;
        int16_t record_number, node;
        Result out;
    };
    const Case cases[] = {
        {"no record number", 0, 2, {"", 0, 0}},
        {"no node", 2, 0, {"", 0, 0}},
        {"the blank next record, not in the tree", 2, 3, {"", 2, 1}},
        {"a node beyond the file", 2, 900, {"", 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Run(IndexOp::Delete, "", c.record_number, c.node);
        EXPECT_EQ(r.node, c.out.node);
        EXPECT_EQ(r.record_number, c.out.record_number);
        EXPECT_EQ(ReadFile("SAMPLE.F2"), nodes);
        EXPECT_EQ(ReadFile("SAMPLE.key"), directory);
        EXPECT_EQ(index_.KeyCount(2), 2);
    }
}

// An index created anew over an old node file keeps the old records behind record 1; one
// of them, parent link and all, is not in the tree and is no sign of damage.
TEST_F(IndexTest, DeleteOfARecordLeftByAnEarlierTreeChangesNothing)
{
    Make(2, 16);
    Add("B", 1);
    Add("D", 2);
    Add("F", 3); // record 3: parent 2
    Make(2, 16);
    Add("X", 4);
    const std::string nodes = ReadFile("SAMPLE.F2"), directory = ReadFile("SAMPLE.key");
    ASSERT_EQ(Node(3).parent, 2);
    const Result r = Run(IndexOp::Delete, "", 3, 3);
    EXPECT_EQ(r.node, 1);
    EXPECT_EQ(ReadFile("SAMPLE.F2"), nodes);
    EXPECT_EQ(ReadFile("SAMPLE.key"), directory);
    EXPECT_EQ(index_.KeyCount(2), 1);
}

} // namespace
} // namespace zorbix
