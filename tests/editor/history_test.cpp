// The history of changes on its own: what its steps keep, without a terminal.
#include "editor/history.h"

#include <gtest/gtest.h>

#include <string>

namespace zorbix {
namespace {

// The largest steps a design allows: every line and every map row changed.
TEST(History, AThousandWholeDesignStepsStayUnder16MiB)
{
    History history;
    DesignState a, b;
    for (int row = 1; row <= 25; ++row) {
        a.design.SetLine(row, std::string(80, 'a'));
        b.design.SetLine(row, std::string(80, 'b'));
        // Each cell differs between the two designs, one holding 0 where the other does not, and
        // no two neighbours in a row are equal, so a row offers no runs of equal values.
        for (int col = 0; col < FieldMap::kCols; ++col) {
            a.design.Map().At(row, col) = static_cast<int16_t>(col % 2 ? row : 0);
            b.design.Map().At(row, col) = static_cast<int16_t>(col % 2 ? 0 : row + 30);
        }
    }
    // The two states take turns, so each step starts from the state in which the one before ended,
    // as in real editing. ASSERT stops at the first step refused.
    for (size_t i = 0; i < History::kMaxSteps; ++i)
        ASSERT_TRUE(history.Record(i % 2 ? b : a, i % 2 ? a : b, false));
    EXPECT_EQ(history.UndoSteps(), History::kMaxSteps);
    // 16 MiB is 16,777,216 bytes, which leaves about 16,777 for each of the thousand steps.
    EXPECT_LT(history.Bytes(), size_t{16} << 20);
    // And they still undo to the first state.
    DesignState state = History::kMaxSteps % 2 ? b : a;
    // Undo changes `state` itself and returns false once no step is left, so the loop needs no
    // body.
    while (history.Undo(state)) {
    }
    EXPECT_TRUE(state.design == a.design);
}

} // namespace
} // namespace zorbix
