// A patterned screen and a scripted keyboard that keeps every screen shown at a key read, so
// that a window's drawing and its exact restoring can both be checked.
#pragma once

#include <gtest/gtest.h>
#include <vector>

#include "support/screen_text.h"
#include "video/console.h"
#include "video/keyboard.h"

namespace zorbix::test {

// Every cell different from its neighbours, in character and in colour.
inline void Paint(Screen& screen)
{
    for (int i = 0; i < kScreenCells; ++i)
        screen.cells[i] = Cell{static_cast<uint8_t>('a' + i % 26), static_cast<uint8_t>(i % 97)};
}

class WindowTest : public testing::Test {
  protected:
    void SetUp() override
    {
        Paint(screen);
        before = screen;
        keys.on_read = [this](const Screen& s) { shown.push_back(s); };
    }

    Screen screen;
    Screen before;
    ScriptedKeyboard keys;
    Console console{screen, keys};
    std::vector<Screen> shown; // the screen as it was at each key read
};

} // namespace zorbix::test
