// The editor run headless with menu commands slipped in between its key reads, and a small
// program database of placed fields on disk.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/edit_screen.h"
#include "editor/program_database.h"
#include "support/harness.h"
#include "support/scripted_keyboard.h"
#include "video/cells.h"

namespace zorbix::test {

// Design lines 1-25 as strings at their row numbers (0 stays empty), for comparing.
inline std::array<std::string, 26> DesignLines(const Design& design)
{
    std::array<std::string, 26> lines;
    for (int row = 1; row <= kDesignRows; ++row)
        lines[static_cast<size_t>(row)] = design.Line(row);
    return lines;
}

// `commands[n]` runs as the menu would run it, before the editor reads its n-th key
// (counting from 0 the keys read outside these commands). `shown` keeps every frame.
struct CommandEditor : Harness {
    void Run(const std::vector<Key>& script)
    {
        for (Key k : script)
            keys.Push(k);
        keys.on_read = [this](const Screen& s) {
            shown.push_back(s);
            if (in_command)
                return;
            const auto it = commands.find(editor_reads++);
            if (it == commands.end())
                return;
            in_command = true;
            it->second();
            in_command = false;
        };
        EXPECT_THROW(EditScreen(program), ScriptEnd);
    }
    std::string Line(int row) const { return std::string(program.design.Line(row)); }

    std::map<int, std::function<void()>> commands;
    int editor_reads = 0;
    bool in_command = false;
};

// The design holds `expected` (lines 1-25) and the screen shows it where `before` showed the
// lines before, in the design colours; nothing else changed.
inline void ExpectDesignShown(const Program& program, const Screen& before, const Screen& screen,
                              const std::array<std::string, 26>& expected)
{
    Screen shown = before;
    for (int row = 1; row <= kDesignRows; ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        EXPECT_EQ(program.design.Line(row), expected[static_cast<size_t>(row)]);
        pnc(shown, expected[static_cast<size_t>(row)], row, 1, kDesignFg, kDesignBg);
    }
    EXPECT_TRUE(SameCells(shown, screen));
}

struct PlacedField {
    int record_number;
    std::string name, format;
    int row, col;
};

// Writes the fields as in-use records of `name` and opens it as the program database.
inline void OpenFieldFile(Program& p, const std::vector<PlacedField>& fields,
                          const std::string& name = "T.FLD")
{
    {
        RecordFile db = RecordFile::Open(name, kFieldRecordLength, RecordFile::Mode::Create);
        for (const PlacedField& f : fields) {
            FieldRecord r;
            r.Set(kStatus, "U");
            r.Set(kFieldName, f.name);
            r.Set(kFieldFormat, f.format);
            r.SetPosition(f.row, f.col);
            db.Write(f.record_number, r.Bytes());
        }
    }
    p.files.database = RecordFile::Open(name, kFieldRecordLength, RecordFile::Mode::ReadWrite);
}

} // namespace zorbix::test
