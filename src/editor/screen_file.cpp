#include "editor/screen_file.h"

#include <algorithm>

#include "editor/ask_file_name.h"
#include "editor/edit_screen.h"
#include "editor/program_database.h"
#include "fielddb/choose_file.h"
#include "fielddb/database_check.h"
#include "fieldedit/dialog_box.h"
#include "formats/screen_file.h"
#include "platform/files.h"
#include "platform/names.h"
#include "ui/msg_line.h"
#include "ui/notice_box.h"
#include "ui/title.h"

namespace zorbix {
namespace {

// Record 26 names the program database to open for reading and writing. It comes from a
// file, so it must be an existing regular .FLD file of this directory, of whole records;
// otherwise the current one stays. Returns the reason when it was not taken.
std::string OpenNamedDatabase(Program& p, const std::string& name)
{
    if (std::string fault = FieldFileFault(name); !fault.empty())
        return fault;
    try {
        RecordFile database =
            RecordFile::Open(name, kFieldRecordLength, RecordFile::Mode::ReadWrite);
        p.files.database = std::move(database);
        p.database_name = name;
    } catch (const FileError& e) {
        return e.what();
    }
    return "";
}

// Reads the chosen screen file into the design; returns the reason when it could not.
std::string ReadScreenFile(Program& p, const std::string& name)
{
    std::string data;
    try {
        RecordFile file = RecordFile::Open(name, kScreenRecordLength, RecordFile::Mode::ReadOnly);
        const int64_t size = file.Size();
        for (int n = 1; n <= kDatabaseNameRecord &&
                        static_cast<int64_t>(n - 1) * kScreenRecordLength < size;
             ++n)
            data += file.Read(n);
        data.resize(static_cast<size_t>(
            std::min<int64_t>(size, static_cast<int64_t>(kScreenFileBytes))));
    } catch (const FileError& e) {
        return e.what();
    }
    ScreenFileText text = SplitScreenFile(data);
    for (int row = 1; row <= kDesignRows; ++row)
        p.design.SetLine(row, text.lines[static_cast<size_t>(row)]);
    const std::string& database = text.database_name;
    std::string reason;
    if (!database.empty())
        reason = OpenNamedDatabase(p, database);
    ReloadFieldTable(p);
    NoteDesignLoaded(p);
    return reason;
}

} // namespace

void WriteScreenLines(Program& p, const std::string& name)
{
    ReplaceFile(name + ".SCR", ScreenLinesBytes(p.design.Lines()), true);
}

void LoadScreen(Program& p)
{
    ClearDesign(p);
    std::string pattern = "*.SCR";
    const std::string name = ChooseFile(p.console, p.dg, pattern);
    std::string reason;
    if (!name.empty()) {
        const std::string base = name.substr(0, name.find('.'));
        if (!FileExists(base + ".fld"))
            NoDataFileNotice(p.console);
        else
            reason = ReadScreenFile(p, name);
    }
    RedrawDesign(p);
    if (!reason.empty())
        NoticeBox(p.console, p.dg, reason);
}

void SaveScreen(Program& p)
{
    const std::string answer = AskFileName(p, "Save this Screen as ...", p.base_name, ".SCR");
    if (answer.empty())
        return;
    // A failed write leaves the design and the old file as they were.
    ReplaceFile(answer + ".SCR", ScreenFileBytes(p.design.Lines(), p.database_name), true);
    NoteDesignSaved(p);
}

} // namespace zorbix
