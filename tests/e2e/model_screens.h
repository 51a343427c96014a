// The program itself on in-memory cells, fed the same inputs as the real one in tmux: the
// screens the pane must show.
#pragma once

#include <utility>
#include <vector>

#include "app/start_up.h"
#include "e2e/zorbix_session.h"
#include "editor/program.h"
#include "support/scripted_keyboard.h"
#include "support/temp_dir.h"
#include "video/console.h"

namespace zorbix::test {

// In a folder of its own with the sample database: the screen shown once the inputs of
// steps 0 .. k are taken, for every k. A step is anything with `inputs`.
template <typename Step> std::vector<Screen> ModelScreens(const std::vector<Step>& steps)
{
    std::vector<Input> inputs;
    std::vector<size_t> ends;
    for (const Step& step : steps) {
        inputs.insert(inputs.end(), step.inputs.begin(), step.inputs.end());
        ends.push_back(inputs.size());
    }
    std::vector<std::pair<size_t, Screen>> shown; // inputs taken, screen
    {
        TempDir dir;
        Zorbix::MakeSample();
        Screen screen;
        ScriptedKeyboard keyboard;
        Console console(screen, keyboard);
        Program program(console);
        for (const Input& input : inputs)
            keyboard.Push(input);
        keyboard.on_read = [&](const Screen& s) {
            shown.emplace_back(inputs.size() - keyboard.Left(), s);
        };
        try {
            RunProgram(program);
        } catch (const ScriptEnd&) {
        }
    }
    std::vector<Screen> after;
    for (size_t end : ends) {
        const Screen* last = nullptr;
        for (const auto& [taken, s] : shown)
            if (taken <= end)
                last = &s;
        after.push_back(last != nullptr ? *last : Screen{});
    }
    return after;
}

} // namespace zorbix::test
