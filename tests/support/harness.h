// A blank Program on in-memory cells with a scripted keyboard, inside a fresh directory.
#pragma once

#include <string>
#include <vector>

#include "editor/program.h"
#include "formats/field_record.h"
#include "platform/record_file.h"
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

    // Opens BASE.FLD, made in `dir`, as the program's database with both key indexes.
    void OpenDatabase(const std::string& base)
    {
        program.files.indexes.IndexOpen(1, base + ".FLD");
        program.files.indexes.IndexOpen(2, base + ".FLD");
        program.files.database =
            RecordFile::Open(base + ".FLD", kFieldRecordLength, RecordFile::Mode::ReadWrite);
        program.database_name = base + ".FLD";
        program.base_name = base;
    }

    TempDir dir;
    Screen screen;
    ScriptedKeyboard keys;
    Console console{screen, keys};
    Program program{console};
    std::vector<Screen> shown;
};

} // namespace zorbix::test
