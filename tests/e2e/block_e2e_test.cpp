// Blocks with the real zorbix in tmux: marking with Shift and the arrows, with Ctrl-B and
// with a mouse drag, cut, paste and undo; every cell, both colours and the cursor against
// the program's own screens, under several terminal types and once with the environment
// cleared; and the block's text in tmux's clipboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/start_up.h"
#include "e2e/input_steps.h"
#include "e2e/model_screens.h"
#include "e2e/terminal_state.h"
#include "e2e/zorbix_session.h"
#include "editor/program.h"
#include "support/temp_dir.h"
#include "video/console.h"

namespace zorbix::test {
namespace {

std::string SgrBytes(const std::vector<Input>& inputs)
{
    std::string bytes;
    for (const Input& input : inputs) {
        const Mouse& m = input.mouse;
        const int button = m.action == Mouse::Action::Drag ? 32 : 0;
        bytes += "\x1b[<" + std::to_string(button) + ";" + std::to_string(m.col) + ";" +
                 std::to_string(m.row) + (m.action == Mouse::Action::Release ? "m" : "M");
    }
    return bytes;
}

InputStep MouseStep(std::vector<Input> inputs)
{
    return {{SgrBytes(inputs)}, std::move(inputs), true};
}

Mouse At(Mouse::Action action, int row, int col) { return {action, 1, row, col, false}; }

// "Hello" and "World" on rows 1 and 2 marked with Shift and the arrows, cut, pasted lower,
// the paste undone and done again; then a drag marks part of it and Esc lets go.
TEST(BlockE2e, MarkCutPasteAndUndoCellForCell)
{
    const std::vector<InputStep> steps = {
        Keys({"S"}, {Char('S')}),
        Keys({"H", "e", "l", "l", "o", "Enter", "W", "o", "r", "l", "d", "Up"},
             {Char('H'), Char('e'), Char('l'), Char('l'), Char('o'), kEnter, Char('W'),
              Char('o'), Char('r'), Char('l'), Char('d'), kUp}),
        Keys({"Left", "Left", "Left", "Left", "Left"}, {kLeft, kLeft, kLeft, kLeft, kLeft}),
        Keys({"S-Right", "S-Right", "S-Right"}, {kShiftRight, kShiftRight, kShiftRight}),
        Keys({"S-Down", "S-Right"}, {kShiftDown, kShiftRight}), // 2 x 5, reversed
        Keys({"C-x"}, {kCtrlX}),
        Keys({"Down", "Down", "Down", "Right", "Right"}, {kDown, kDown, kDown, kRight, kRight}),
        Keys({"C-v"}, {kCtrlV}),
        Keys({"C-z"}, {kCtrlZ}),
        Keys({"C-y"}, {kCtrlY}),
        MouseStep({At(Mouse::Action::Press, 5, 4), At(Mouse::Action::Drag, 5, 5),
                   At(Mouse::Action::Drag, 6, 6)}),
        MouseStep({At(Mouse::Action::Release, 6, 6)}),
        Keys({"Escape"}, {kEsc}),
        Keys({"C-b", "Right", "Down"}, {kCtrlB, kRight, kDown}),
        Keys({"C-b"}, {kCtrlB}),
    };
    const std::vector<Screen> model = ModelScreens(steps);
    // The model: the block is reversed and the status line tells its size.
    ASSERT_EQ(model[4].At(1, 1).attr, 0x71);
    ASSERT_EQ(model[4].At(2, 5).attr, 0x71);
    ASSERT_EQ(model[4].At(2, 6).attr, 0x17);
    ASSERT_EQ(model[4].At(25, 54).ch, '2');
    ASSERT_EQ(model[11].At(6, 6).attr, 0x71);
    ASSERT_EQ(model[12].At(6, 6).attr, 0x17);

    struct Case {
        TermType type;
        std::string env;
    };
    const Case cases[] = {
        {{"tmux-256color", 256, true, "C.UTF-8"}, ""},
        // it erases in the current colour: tmux cannot tell those cells' colours
        {{"xterm-256color", 256, true, "C.UTF-8", true}, ""},
        {{"screen", 8, true, "C.UTF-8"}, ""},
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

// A copy or a cut sends the block's text to the terminal's clipboard where it takes it
// (tmux with set-clipboard), and not with ZORBIX_OSC52=0.
TEST(BlockE2e, CopyGoesToTheTerminalsClipboard)
{
    for (const std::string env : {"", "ZORBIX_OSC52=0"}) {
        SCOPED_TRACE(env);
        Zorbix z("tmux-256color", "", env);
        const auto tmux = [&](const std::string& args) {
            return Shell("tmux -L " + z.tmux.Socket() + " " + args + " 2>/dev/null");
        };
        tmux("set -g set-clipboard on");
        tmux("set-buffer -b before nothing");
        z.ReachEditor();
        z.tmux.Literal("\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97"); // a box's top
        z.tmux.Keys({"Left", "Left", "Left", "S-Right", "S-Right", "S-Right"});
        ASSERT_TRUE(z.tmux.WaitForRow(25, "1x4")) << z.tmux.Capture();
        z.tmux.Keys({"C-c"});
        ASSERT_TRUE(z.tmux.WaitFor([&] { return z.tmux.Row(25).find("1x4") == std::string::npos; }))
            << z.tmux.Capture();
        if (env.empty()) {
            EXPECT_TRUE(z.tmux.WaitFor([&] {
                return tmux("show-buffer") == "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 ";
            })) << tmux("show-buffer");
        } else {
            EXPECT_EQ(tmux("show-buffer"), "nothing");
        }
        EXPECT_EQ(z.tmux.Capture().find("52;"), std::string::npos); // nothing of it shows
    }
}

} // namespace
} // namespace zorbix::test
