// In-memory cells with a scripted keyboard that keeps every screen shown at a key read, and
// a patterned screen to draw on, so that a window's drawing and its exact restoring can both
// be checked.
#pragma once

#include <gtest/gtest.h>
#include <vector>

#include "support/screen_text.h"
#include "support/scripted_keyboard.h"
#include "video/console.h"
#include "video/keyboard.h"

namespace zorbix::test {

// Every cell different from its neighbours, in character and in colour.
void Paint(Screen& screen);

struct RecordingConsole {
    RecordingConsole()
    {
        keys.on_read = [this](const Screen& s) { shown.push_back(s); };
    }
    RecordingConsole(const RecordingConsole&) = delete;
    RecordingConsole& operator=(const RecordingConsole&) = delete;

    Screen screen;
    ScriptedKeyboard keys;
    Console console{screen, keys};
    std::vector<Screen> shown; // the screen as it was at each key read
};

// A test on a painted screen; `before` is the screen as painted.
class WindowTest : public testing::Test, public RecordingConsole {
  protected:
    void SetUp() override
    {
        Paint(screen);
        before = screen;
    }

    Screen before;
};

} // namespace zorbix::test
