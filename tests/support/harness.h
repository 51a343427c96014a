// A blank Program on in-memory cells with a scripted keyboard, inside a fresh directory.
#pragma once

#include <vector>

#include "editor/program.h"
#include "support/screen_text.h"
#include "support/scripted_keyboard.h"
#include "support/temp_dir.h"
#include "video/console.h"
#include "video/keyboard.h"

namespace zorbix::test {

struct Harness {
    Harness() = default;
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // From now on every screen shown at a key read is kept in `shown`.
    void RecordScreens()
    {
        keys.on_read = [this](const Screen& s) { shown.push_back(s); };
    }

    TempDir dir;
    Screen screen;
    ScriptedKeyboard keys;
    Console console{screen, keys};
    Program program{console};
    std::vector<Screen> shown;
};

} // namespace zorbix::test
