#include "editor/screen_file.h"

#include <algorithm>

#include "editor/ask_file_name.h"
#include "editor/program_database.h"
#include "editor/surface_view.h"
#include "editor/undo_redo.h"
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
// file, so it must be an existing regular .FLD file of this directory, of whole records,
// and it is opened as the database choice opens one: an unfinished change rolled back, the
// checks, both key indexes. Only when all of that succeeded does it take the place of the
// current one; otherwise the reason (FileError) and nothing changed.
void OpenNamedDatabase(Session& s, KnownRecords& known, const std::string& name)
{
    if (std::string fault = FieldFileFault(name); !fault.empty())
        throw FileError(fault);
    OpenFiles files;
    OpenDatabaseFiles(name, files);
    std::swap(s.files, files);
    files.CloseAll();
    known = {}; // nothing read of it yet
    s.database_name = name;
}

// The screen file's bytes: records 1-26 as far as the file holds them.
std::string ReadScreenBytes(const std::string& name)
{
    std::string data;
    RecordFile file = RecordFile::Open(name, kScreenRecordLength, RecordFile::Mode::ReadOnly);
    const int64_t size = file.Size();
    for (int n = 1;
         n <= kDatabaseNameRecord && static_cast<int64_t>(n - 1) * kScreenRecordLength < size; ++n)
        data += file.Read(n);
    data.resize(
        static_cast<size_t>(std::min<int64_t>(size, static_cast<int64_t>(kScreenFileBytes))));
    return data;
}

// Reads the chosen screen file into the design with the database it names. When this folder
// holds no file of that name the no-data-file notice shows; when the screen file cannot be
// read, or the database is refused (a path, a link, no .FLD, the opening checks), the reason
// comes back (FileError). Either way the design and the database stay as they were.
void ReadScreenFile(Program& p, const std::string& name)
{
    const ScreenFileText text = SplitScreenFile(ReadScreenBytes(name));
    const std::string database = ScreenDatabaseName(name, text); // as check takes it
    if (IsBareName(database) && database.find_first_of("?*") == std::string::npos &&
        !NameTaken(database)) {
        NoDataFileNotice(p.console);
        return;
    }
    const bool other = !SameIgnoringCase(database, p.database_name);
    if (other)
        OpenNamedDatabase(p, p.changes.writes.known, database);
    for (int row = 1; row <= kDesignRows; ++row)
        p.design.SetLine(row, text.lines[static_cast<size_t>(row)]);
    ReloadFieldTable(p);
    NoteDesignLoaded(p, other);
}

} // namespace

void WriteScreenLines(const Document& d, const std::string& name)
{
    ReplaceFile(name + ".SCR", ScreenLinesBytes(d.design.Lines()), true);
}

void LoadScreen(Program& p)
{
    // The design stays as it is unless a screen file is actually read.
    const std::string name = ChooseFile(p.console, "*.SCR");
    std::string reason;
    if (!name.empty()) {
        try {
            ReadScreenFile(p, name);
        } catch (const FileError& e) {
            reason = e.what();
        }
    }
    RedrawDesign(p);
    if (!reason.empty())
        NoticeBox(p.console, reason);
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
