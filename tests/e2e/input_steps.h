// Steps of a tmux test that checks the program's own screens: what tmux is sent (key names,
// or bytes written as typed) and the inputs the program reads from it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/model_screens.h"
#include "e2e/terminal_state.h"
#include "e2e/zorbix_session.h"
#include "video/key.h"

namespace zorbix::test {

struct InputStep {
    std::vector<std::string> tmux_keys;
    std::vector<Input> inputs;
    bool literal = false;
};

inline InputStep Keys(std::vector<std::string> names, std::vector<Input> inputs)
{
    return {std::move(names), std::move(inputs), false};
}

inline InputStep Typed(const std::string& text)
{
    std::vector<Input> inputs;
    for (char ch : text)
        inputs.emplace_back(Char(static_cast<uint8_t>(ch)));
    return {{text}, inputs, true};
}

// Sends each step and waits until the pane shows the model's screen for it, every cell in
// both colours and the cursor.
inline void RunSteps(Zorbix& z, const std::vector<InputStep>& steps,
                     const std::vector<Screen>& model, const TermType& type)
{
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "step " << k);
        if (steps[k].literal)
            z.tmux.Literal(steps[k].tmux_keys[0]);
        else
            z.tmux.Keys(steps[k].tmux_keys);
        ASSERT_EQ(WaitForPane(z.tmux, Expected(model[k], type), type.bce), "");
    }
}

} // namespace zorbix::test
