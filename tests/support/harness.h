// A blank Program on in-memory cells with a scripted keyboard, inside a fresh directory.
#pragma once

#include "editor/program.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "video/console.h"
#include "video/keyboard.h"

namespace zorbix::test {

struct Harness {
    TempDir dir;
    Screen screen;
    ScriptedKeyboard keys;
    Console console{screen, keys};
    Program program{console};
};

} // namespace zorbix::test
