// Walks of keys over the whole editor: after every key on the design surface the design, the
// field map and the records agree, and undo back to the start gives the first design and
// records byte for byte. The first walks are the faults this rule was made for; the rest are
// drawn from a fixed seed, so that a failure comes back the same.
#include <gtest/gtest.h>

#include <random>

#include "support/editor_walk.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::WalkStep;

TEST(EditorWalk, TheFaultsTheRuleWasMadeForKeepIt)
{
    for (const test::SeedWalk& w : test::WalkSeeds()) {
        SCOPED_TRACE(w.what);
        test::TempDir dir;
        const test::WalkResult result = test::WalkEditor(w.steps);
        EXPECT_EQ(result.finding, "");
        EXPECT_TRUE(result.undone);
        EXPECT_GE(result.most_steps, 1u); // the walk changed the design
    }
}

TEST(EditorWalk, RandomWalksKeepTheRuleAndUndoToTheStart)
{
    std::mt19937 random(36);
    int undone = 0;
    size_t steps_seen = 0;
    for (int walk = 0; walk < 60; ++walk) {
        std::vector<WalkStep> steps(40);
        for (WalkStep& s : steps)
            s = {static_cast<uint8_t>(random() % test::kWalkActions),
                 static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
        SCOPED_TRACE(testing::Message() << "walk " << walk);
        test::TempDir dir;
        const test::WalkResult result = test::WalkEditor(steps);
        ASSERT_EQ(result.finding, "");
        undone += result.undone ? 1 : 0;
        steps_seen += result.most_steps;
    }
    // Most walks end back at the start (a few leave the editor by a menu of theirs).
    EXPECT_GT(undone, 40);
    EXPECT_GT(steps_seen, 60u * 5);
}

} // namespace
} // namespace zorbix
