// Home, End, PgUp, PgDn and the Ctrl-arrows on the design surface with the real zorbix in
// tmux: every cell, both colours and the cursor against the program's own screens, under
// several terminal types and once with the environment cleared; rxvt's and xterm's bytes
// for the Ctrl-arrows sent as they are, too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/input_steps.h"
#include "e2e/model_screens.h"
#include "e2e/terminal_state.h"
#include "e2e/zorbix_session.h"

namespace zorbix::test {
namespace {

InputStep Bytes(const std::string& bytes, Key key) { return {{bytes}, {Input(key)}, true}; }

TEST(MovingE2e, HomeEndPagesAndWordsCellForCell)
{
    const std::vector<InputStep> steps = {
        Keys({"S"}, {Char('S')}),        Typed("Hello world"),
        Keys({"Enter"}, {kEnter}),       Typed("  two words"),
        Keys({"Home"}, {kHome}),         // 2,1
        Keys({"End"}, {kEnd}),           // 2,12
        Keys({"C-Left"}, {kCtrlLeft}),   // 2,7 "words"
        Keys({"C-Left"}, {kCtrlLeft}),   // 2,3 "two"
        Keys({"C-Left"}, {kCtrlLeft}),   // 1,7 "world", a row up
        Keys({"C-Right"}, {kCtrlRight}), // 2,3
        Keys({"PPage"}, {kPgUp}),        // 1,3
        Keys({"NPage"}, {kPgDn}),        // 24,3
        Keys({"PPage"}, {kPgUp}),        // 1,3
        Bytes("\x1bOc", kCtrlRight),     // rxvt's Ctrl-Right: 1,7
        Bytes("\x1b[1;5D", kCtrlLeft),   // xterm's Ctrl-Left: 1,1
        Bytes("\x1b[4~", kEnd),          // the Linux console's and screen's End: 1,12
    };
    const std::vector<Screen> model = ModelScreens(steps);
    // The model itself: the cursor where the keys put it.
    const std::pair<int, int> want[] = {{2, 1}, {2, 12}, {2, 7}, {2, 3}, {1, 7}, {2, 3},
                                        {1, 3}, {24, 3}, {1, 3}, {1, 7}, {1, 1}, {1, 12}};
    for (size_t k = 0; k < std::size(want); ++k) {
        const Cursor& cursor = model[k + 4].cursor;
        EXPECT_EQ(std::pair(cursor.row, cursor.col), want[k]) << "step " << k + 4;
    }

    struct Case {
        TermType type;
        std::string env;
    };
    const Case cases[] = {
        {{"tmux-256color", 256, true, "C.UTF-8"}, ""},
        {{"xterm-256color", 256, true, "C.UTF-8", true}, ""},
        {{"screen", 8, true, "C.UTF-8"}, ""},
        // it erases in the current colour, as xterm does
        {{"linux", 8, true, "C.UTF-8", true}, ""},
        // as over ssh without a forwarded environment: no LANG, so the C locale
        {{"tmux-256color", 256, false, "C"}, "env -i"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.term + " " + c.env);
        Zorbix z(c.type.term, "", c.env);
        ASSERT_TRUE(z.tmux.WaitForText("SELECT")) << z.tmux.Capture();
        RunSteps(z, steps, model, c.type);
    }
}

} // namespace
} // namespace zorbix::test
