#include "editor/screen_file.h"

#include <algorithm>

#include "editor/edit_screen.h"
#include "editor/program_database.h"
#include "fielddb/choose_file.h"
#include "fielddb/database_check.h"
#include "fieldedit/dialog_box.h"
#include "platform/files.h"
#include "platform/names.h"
#include "ui/msg_line.h"
#include "ui/notice_box.h"
#include "ui/title.h"

namespace zorbix {
namespace {

constexpr int kLineLength = kDesignCols;
constexpr int kNameRecord = 26;

std::string DesignRecords(const Program& p)
{
    std::string data;
    for (int row = 1; row <= kDesignRows; ++row)
        data += p.design.Line(row);
    return data;
}

// Record n of a screen file's bytes; what lies past the end reads as blanks, so a file
// written by Default Screen (no record 26) or cut short loads what it has.
std::string RecordOf(const std::string& data, int n)
{
    const size_t offset = static_cast<size_t>(n - 1) * kLineLength;
    return DesignLineOf(offset < data.size() ? data.substr(offset, kLineLength) : std::string());
}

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
        RecordFile file = RecordFile::Open(name, kLineLength, RecordFile::Mode::ReadOnly);
        const int64_t size = file.Size();
        for (int n = 1; n <= kNameRecord && static_cast<int64_t>(n - 1) * kLineLength < size; ++n)
            data += file.Read(n);
        data.resize(static_cast<size_t>(std::min<int64_t>(size, kNameRecord * kLineLength)));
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

ScreenFileText SplitScreenFile(const std::string& data)
{
    ScreenFileText text;
    for (int row = 1; row <= kDesignRows; ++row)
        text.lines[static_cast<size_t>(row)] = RecordOf(data, row);
    text.database_name = RecordOf(data, kNameRecord);
    trim(text.database_name);
    return text;
}

void WriteScreenLines(Program& p, const std::string& name)
{
    ReplaceFile(name + ".SCR", DesignRecords(p), true);
}

void LoadScreen(Program& p)
{
    ClearDesign(p);
    std::string spec = "*.SCR";
    const std::string name = ChooseFile(p.console, p.dg, spec);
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
    p.console.ShowCursor(false);
    p.dg[1] = "Save this Screen as ...";
    p.dg[2] = "";
    std::string answer = p.base_name;
    std::string format = "########";
    int Exk = 0;
    DialogBox(p.console, p.dg,
              {.lines_above = 2,
               .lines_below = 0,
               .field_length = 8,
               .frame = {0, 7},
               .text = {0, 7},
               .placement = 1},
              answer, format, Exk);
    trim(answer);
    if (answer.empty())
        return; // an emptied name saves nothing
    if (const std::string fault = TypedNameFault(answer); !fault.empty()) {
        NoticeBox(p.console, p.dg, "Cannot write " + answer + ".SCR: " + fault);
        return; // only files of the current folder are written
    }
    // A failed write leaves the design and the old file as they were.
    ReplaceFile(answer + ".SCR", DesignRecords(p) + DesignLineOf(p.database_name), true);
    NoteDesignSaved(p);
}

} // namespace zorbix
