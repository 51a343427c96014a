// Placeholders are kept in step with the field map and with the Row Pos and Col Pos of their
// records.
#include "editor/field_keys.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "editor/edit_screen.h"
#include "editor/program_database.h"
#include "editor/screen_file.h"
#include "fielddb/database_check.h"
#include "fielddb/field_form.h"
#include "fielddb/field_list.h"
#include "ui/box.h"
#include "ui/msg_box.h"
#include "ui/notice_box.h"
#include "ui/title.h"
#include "video/cells.h"

namespace zorbix {
namespace {

constexpr int kNameIndex = 2; // the field list browses the index by field name
constexpr int kLabelCol = 4, kPlaceholderCol = 22;
// Character 255 keeps "Formats information" one item: capitals start items, blanks divide.
const std::string kFieldBar =
    "    Next    Prev    Search    Insert   Formats\xFFinformation  Quit      ";
enum BarItem { kNext = 1, kPrev, kSearch, kInsert, kFormats, kQuit };

// "Press any key to continue" on `row` until a key; the row comes back as it was.
void PressAnyKey(Console& console, int row, int fg, int bg)
{
    SavedRegion saved(console.screen, row, 1, row, 80);
    pnc(console.screen, "Press any key to continue", row, 28, fg, bg);
    WaitForKeyOrClick(console);
}

// Next or Prev over the index the field was chosen from; at either end n stays.
void StepIndex(Program& p, IndexOp op, std::string& key, int16_t& n, int16_t& node)
{
    if (!RunIndex(p.files.indexes, op, kNameIndex, key, n, node) || node == 0)
        throw IndexCorruptFatal(p.database_name);
}

// Field n's placeholder at the cursor; its record takes the position.
void PlaceField(Program& p, int16_t n)
{
    const int row = p.editor.row, col = p.editor.col;
    p.record.SetPosition(row, col);
    WriteFieldRecord(p, n); // first: a failed write leaves the design as it was
    p.design.Fill(row, col, p.record.PlaceholderWidth(), kFullBlock);
    p.design.MarkField(row, col, p.record.MapWidth(), n);
    RedrawLine(p, row);
}

} // namespace

void InsertField(Program& p)
{
    ReloadFieldTable(p);
    std::optional<SavedRegion> saved; // the screen under the first form, until F2 ends
    std::string key;
    int16_t n = 0, node = 0;
    for (;;) {
        p.console.ShowCursor(false);
        int exit_code = 0;
        BrowseFields(p.console, p.files.indexes, p.files.database, p.record, p.search_answer,
                     kNameIndex, key, n, node, exit_code);
        if (exit_code != 2) {
            saved.reset();
            if (exit_code == 0)
                EmptyDatabaseNotice(p.console);
            return;
        }
        for (bool search = false; !search;) {
            ReadFieldRecord(p, n);
            if (!saved)
                saved.emplace(p.screen(), 1, 1, 25, 80);
            ShowFieldForm(p.screen(), p.record);
            switch (BarMenu(p.console, 25, 3, kFieldBar, {.colors = {0, 7}, .hot = 4}, kInsert)) {
            case kNext: StepIndex(p, IndexOp::Next, key, n, node); break;
            case kPrev: StepIndex(p, IndexOp::Prev, key, n, node); break;
            case kSearch:
                search = true; // the form stays until the next one or the end of F2
                break;
            case kInsert:
                saved.reset();
                PlaceField(p, n);
                return;
            case kFormats:
                FormatsInformation(p.console);
                TitleBox(p.console);
                break;
            default: // Quit
                return;
            }
        }
    }
}

void DisplayField(Program& p)
{
    SavedRegion saved(p.screen(), 1, 1, 25, 80);
    ReadFieldRecord(p, p.design.FieldAt(p.editor.row, p.editor.col));
    p.console.ShowCursor(false);
    ShowFieldForm(p.screen(), p.record);
    PressAnyKey(p.console, 24, 7, 1);
}

void DeleteField(Program& p)
{
    const int row = p.editor.row, col = p.editor.col;
    const int16_t n = p.design.FieldAt(row, col);
    ReadFieldRecord(p, n);
    p.record.SetPosition(0, 0); // "0 ": not on the design
    WriteFieldRecord(p, n);
    // From the cursor's column, which need not be the placeholder's first cell.
    p.design.Fill(row, col, p.record.PlaceholderWidth(), ' ');
    p.design.MarkField(row, col, p.record.MapWidth(), 0);
    RedrawLine(p, row);
}

namespace {

struct UsedField {
    int16_t number;
    FieldRecord record;
};

// Every field in use, in record-number order: for records 1-50 their field-table entries as
// just loaded (never a stale copy of a record deleted since an earlier load), for records
// above 50, which the table cannot hold, the record itself.
std::vector<UsedField> UsedFields(Program& p)
{
    std::vector<UsedField> used;
    const RecordFile& database = p.files.database;
    if (!database.IsOpen())
        return used;
    const int64_t count = std::min<int64_t>(database.Records(), INT16_MAX);
    for (int64_t m = 1; m <= count; ++m) {
        FieldRecord record(database.Read(m));
        if (!record.InUse())
            continue;
        const auto n = static_cast<int16_t>(m);
        if (n < kFieldTableSize) {
            used.push_back({n, p.fields.entries[static_cast<size_t>(n)]});
        } else {
            record.SetRecordNumber(n);
            used.push_back({n, record});
        }
    }
    return used;
}

void WriteUsedField(Program& p, const UsedField& field)
{
    if (field.number < kFieldTableSize)
        p.fields.entries[static_cast<size_t>(field.number)] = field.record;
    p.files.database.Write(field.number, field.record.Bytes());
}

// Each field on a row of its own, centred: label in columns 4-20, placeholder from 22.
// Fields that get no row (more than 25, or a blank name) are taken off the design, as by
// F4, so that no record keeps a place the cleared design no longer shows. Only the design
// and the field map change here; the records are written by the caller.
void LayOutFields(Program& p, std::vector<UsedField>& used)
{
    p.design.Map().Clear(1, 1, kDesignRows, kDesignCols); // the reload marked the old places
    const int k = static_cast<int>(used.size());
    const int top = 12 - k / 2;
    for (int i = 1; i <= k; ++i) {
        UsedField& field = used[static_cast<size_t>(i - 1)];
        FieldRecord& record = field.record;
        const std::string name = record.Name();
        const int row = top + i;
        if (Stripped(name).empty() || row < 1 || row > 25) {
            record.SetPosition(0, 0);
            continue;
        }
        p.design.SetLine(row, "");
        p.design.Write(row, kLabelCol, name + ":");
        p.design.Fill(row, kPlaceholderCol, record.PlaceholderWidth(), kFullBlock);
        p.design.MarkField(row, kPlaceholderCol, record.MapWidth(), field.number);
        record.SetPosition(row, kPlaceholderCol);
    }
}

} // namespace

void DefaultScreen(Program& p)
{
    std::string reason;
    ClearDesign(p);
    try {
        ReloadFieldTable(p);
        std::vector<UsedField> used = UsedFields(p);
        LayOutFields(p, used);
        std::string name = p.database_name.substr(0, p.database_name.find('.'));
        name = Stripped(name);
        // The screen file first: when it cannot be written, no record has moved yet.
        if (!name.empty()) {
            WriteScreenLines(p, name);
            NoteDesignSaved(p);
        }
        for (const UsedField& field : used)
            WriteUsedField(p, field);
    } catch (const FileError& e) {
        reason = e.what();
    }
    RedrawDesign(p);
    if (!reason.empty())
        NoticeBox(p.console, reason);
}

} // namespace zorbix
