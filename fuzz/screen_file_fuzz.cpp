// An arbitrary screen file, loaded the way the user loads one: File, Load, Enter on it. Its
// record 26 names a database, so names with paths, wildcards and NULs come in too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/edit_screen.h"
#include "editor/screen_file.h"
#include "fuzz_dir.h"
#include "support/scripted_keyboard.h"
#include "video/console.h"
#include "video/keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorbix;
    fuzz::InFuzzDir();
    static bool made = false;
    if (!made) {
        fuzz::Write("F.FLD", nullptr, 0);
        fuzz::Write("SAMPLE.FLD", nullptr, 0);
        made = true;
    }
    fuzz::Write("F.SCR", data, size);
    Screen screen;
    ScriptedKeyboard keys;
    Console console(screen, keys);
    Program p(console);
    p.database_name = "F.FLD";
    p.files.database = RecordFile::Open("F.FLD", kFieldRecordLength, RecordFile::Mode::ReadWrite);
    for (int i = 0; i < 4; ++i)
        keys.Push(kEnter); // choose the file, then close whatever notice comes
    ClearDesign(p);
    try {
        LoadScreen(p);
    } catch (const ScriptEnd&) {
    }
    return 0;
}
