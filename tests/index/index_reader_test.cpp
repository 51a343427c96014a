#include "index/index_reader.h"

#include <gtest/gtest.h>

#include "index_fixture.h"

namespace zorbix {
namespace {

using test::IndexTest;

class IndexReaderTest : public IndexTest {
  protected:
    // Index 2, key length 16, holding B, D, F for records 7, 8, 9 (added out of order).
    void MakeBDF()
    {
        Make(2, 16);
        Add("D", 8);
        Add("B", 7);
        Add("F", 9);
    }
    static std::string Keys(IndexReader& reader, bool forwards)
    {
        std::string seen;
        std::optional<IndexCursor> at = forwards ? reader.First() : reader.Last();
        while (at) {
            seen += at->key[0];
            at = forwards ? reader.Next(*at) : reader.Prev(*at);
        }
        return seen;
    }
};

TEST_F(IndexReaderTest, WalksBothWaysAndEndsWithNoEntry)
{
    MakeBDF();
    IndexReader reader(index_, 2);
    EXPECT_FALSE(reader.Empty());
    EXPECT_EQ(Keys(reader, true), "BDF");
    EXPECT_EQ(Keys(reader, false), "FDB");
    const std::optional<IndexCursor> first = reader.First();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->key, Padded("B"));
    EXPECT_EQ(first->record, 7);
    EXPECT_GT(first->node, 0);
}

TEST_F(IndexReaderTest, NearestAndFind)
{
    MakeBDF();
    IndexReader reader(index_, 2);
    struct Case {
        const char* key;
        bool exact;
        int16_t record; // 0: no entry
    };
    const Case cases[] = {
        {"D", true, 8},  {"D", false, 8},              // there: both find it
        {"C", true, 0},  {"E", true, 0},               // not there
        {"A", false, 7}, {"Z", false, 9},              // beyond either end: the end entry
        {"D                 and more", true, 8},       // cut to the key length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << (c.exact ? " exact" : " nearest"));
        const std::optional<IndexCursor> at = c.exact ? reader.Find(c.key) : reader.Nearest(c.key);
        EXPECT_EQ(at ? at->record : 0, c.record);
    }
    // The nearest entry on the search path is a neighbour of the missing key.
    const std::optional<IndexCursor> near = reader.Nearest("C");
    ASSERT_TRUE(near);
    EXPECT_TRUE(near->record == 7 || near->record == 8) << near->record;
}

TEST_F(IndexReaderTest, AnEmptyIndexHasNoEntries)
{
    Make(2, 16);
    IndexReader reader(index_, 2);
    EXPECT_TRUE(reader.Empty());
    EXPECT_FALSE(reader.First());
    EXPECT_FALSE(reader.Last());
    EXPECT_FALSE(reader.Nearest("A"));
    EXPECT_FALSE(reader.Next(IndexCursor{Padded("A"), 1, 1}));
}

TEST_F(IndexReaderTest, ADamagedTreeThrowsNamingTheFile)
{
    MakeBDF();
    // The root's left link points back at the root: a walk to the first entry never ends.
    std::string nodes = test::ReadFile("SAMPLE.F2");
    nodes[16] = 1;
    nodes[17] = 0;
    test::WriteFile("SAMPLE.F2", nodes);
    IndexReader reader(index_, 2);
    try {
        reader.First();
        ADD_FAILURE() << "no IndexFault";
    } catch (const IndexFault& e) {
        EXPECT_NE(std::string(e.what()).find("SAMPLE.F2"), std::string::npos) << e.what();
    }
}

TEST_F(IndexReaderTest, AClosedIndexThrows)
{
    IndexReader reader(index_, 2);
    EXPECT_THROW(reader.Nearest("A"), IndexFault);
}

} // namespace
} // namespace zorbix
