// Placeholders are kept in step with the field map and with the Row Pos and Col Pos of their
// records.
#include "editor/field_keys.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "editor/field_placement.h"
#include "editor/field_positions.h"
#include "editor/program_database.h"
#include "editor/recovery.h"
#include "editor/screen_file.h"
#include "editor/surface_view.h"
#include "fielddb/database_check.h"
#include "fielddb/field_form.h"
#include "fielddb/field_list.h"
#include "formats/screen_file.h"
#include "ui/box.h"
#include "ui/msg_box.h"
#include "ui/msg_line.h"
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

// Next or Prev over the index the field was chosen from; at either end the field stays.
IndexCursor StepIndex(Program& p, IndexReader& index, const IndexCursor& at, bool forwards)
{
    std::optional<IndexCursor> reached;
    try {
        reached = forwards ? index.Next(at) : index.Prev(at);
    } catch (const IndexFault&) {
        throw IndexCorruptFatal(p.database_name);
    }
    if (reached)
        return *reached;
    if (at.record <= 0 || index.Empty()) // no entry to stay on
        throw IndexCorruptFatal(p.database_name);
    return at;
}

// "CITY", "CITY and ZIP", "CITY, ZIP and STATE".
std::string NameList(const std::vector<std::string>& names)
{
    std::string list;
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return list;
}

// Field n's placeholder at the cursor; its record takes the position. A field has one place:
// its old placeholder goes, and so do the other fields whose placeholders the new one covers,
// as F4 takes them off, in the same change of the records; a notice names those.
void PlaceField(Program& p, int16_t n, FieldRecord record)
{
    const int row = p.editor.row, col = p.editor.col;
    const int last =
        std::min(col + std::max(record.PlaceholderWidth(), record.MapWidth()) - 1, kDesignCols);
    std::vector<FieldPosition> covered;
    std::vector<std::string> names;
    for (int c = col; c <= last; ++c) {
        const int16_t v = p.design.FieldAt(row, c);
        if (v == 0 || v == n ||
            std::find(covered.begin(), covered.end(), FieldPosition{v, 0, 0}) != covered.end())
            continue;
        covered.push_back({v, 0, 0});
        names.push_back(Stripped(ReadFieldRecord(p.files.database, v).Name()));
    }
    Design after = p.design;
    for (const FieldPosition& f : covered)
        TakeOffDesign(after, f.record);
    TakeOffDesign(after, n);
    after.Fill(row, col, record.PlaceholderWidth(), kFullBlock);
    after.MarkField(row, col, record.MapWidth(), n);
    if (JoinedFields(after).size() > JoinedFields(p.design).size()) {
        // Its last cell against a plain block: the screen file would read that as its own.
        p.console.ShowCursor(false);
        NoticeBox(p.console, std::string(kJoinedNotice) + Stripped(record.Name()));
        return;
    }
    record.SetPosition(row, col);
    {
        RecordChange change(p); // first: a failed write leaves the design
        WriteFieldPositions(p, covered);
        WriteFieldRecord(p, n, record);
        change.Commit();
    }
    p.design = after;
    RedrawDesign(p);
    if (!names.empty()) {
        p.console.ShowCursor(false);
        NoticeBox(p.console, NameList(names) + (names.size() == 1 ? " is" : " are") +
                                 " off the design: the placeholder of " + Stripped(record.Name()) +
                                 " took " + (names.size() == 1 ? "its" : "their") + " place");
    }
}

// Below the form, when the placeholder under the cursor breaks the rule check reports by:
// the first thing check would say of it, on rows 21-22 in yellow on blue.
void ShowPlacementProblem(Program& p)
{
    const int16_t n = p.design.FieldAt(p.editor.row, p.editor.col);
    const std::vector<Finding> problems = PlacementProblems(p.design, p.files.database);
    const auto it = std::find_if(problems.begin(), problems.end(),
                                 [n](const Finding& f) { return f.record == n; });
    if (it == problems.end())
        return;
    constexpr size_t kWidth = 76;
    std::string text = "Try mode skips this placeholder: " + it->text;
    for (int row = 21; row <= 22 && !text.empty(); ++row) {
        size_t cut = text.size() <= kWidth ? text.size() : text.rfind(' ', kWidth);
        if (cut == std::string::npos || cut == 0)
            cut = std::min(text.size(), kWidth);
        CenterPrint(p.screen(), text.substr(0, cut), row, 14, 1);
        text.erase(0, std::min(text.size(), cut + 1));
    }
}

} // namespace

void InsertField(Program& p)
{
    RereadChangedIndexes(p); // recfield may have added or deleted fields meanwhile
    ReloadFieldTable(p);
    std::optional<SavedRegion> saved; // the screen under the first form, until F2 ends
    IndexReader index(p.files.indexes, kNameIndex);
    for (;;) {
        p.console.ShowCursor(false);
        std::optional<IndexCursor> at =
            BrowseFields(p.console, index, p.files.database, p.search_answer);
        if (!at) {
            saved.reset();
            if (index.Empty())
                EmptyDatabaseNotice(p.console);
            return;
        }
        for (bool search = false; !search;) {
            const int16_t n = at->record;
            const FieldRecord record = ReadFieldRecord(p.files.database, n);
            if (!saved)
                saved.emplace(p.screen(), 1, 1, 25, 80);
            ShowFieldForm(p.screen(), record);
            switch (BarMenu(p.console, 25, 3, kFieldBar, {.colors = {0, 7}, .hot = 4}, kInsert)) {
            case kNext: at = StepIndex(p, index, *at, true); break;
            case kPrev: at = StepIndex(p, index, *at, false); break;
            case kSearch:
                search = true; // the form stays until the next one or the end of F2
                break;
            case kInsert:
                saved.reset();
                PlaceField(p, n, record);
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
    const FieldRecord record =
        ReadFieldRecord(p.files.database, p.design.FieldAt(p.editor.row, p.editor.col));
    p.console.ShowCursor(false);
    ShowFieldForm(p.screen(), record);
    ShowPlacementProblem(p);
    PressAnyKey(p.console, 24, 7, 1);
}

void DeleteField(Program& p)
{
    const int row = p.editor.row, col = p.editor.col;
    const int16_t n = p.design.FieldAt(row, col);
    FieldRecord record = ReadFieldRecord(p.files.database, n);
    record.SetPosition(0, 0); // "0 ": not on the design
    WriteFieldRecord(p, n, record);
    // The whole placeholder, wherever the cursor is on it: from the first cell of its run in
    // the map. Only its own cells go; a neighbour's text and placeholder stay.
    int first = col;
    while (first > 1 && p.design.FieldAt(row, first - 1) == n)
        --first;
    const int last = std::min(first + record.PlaceholderWidth() - 1, kDesignCols);
    for (int c = first; c <= last; ++c) {
        const int16_t v = p.design.FieldAt(row, c);
        if (v == n || (v == 0 && p.design.At(row, c) == kFullBlock))
            p.design.Put(row, c, ' ');
    }
    for (int c = first; c <= std::min(first + record.MapWidth() - 1, kDesignCols); ++c)
        if (p.design.FieldAt(row, c) == n)
            p.design.Map().At(row, c) = 0;
    RedrawLine(p, row);
}

namespace {

// Every field in use, in record-number order: for records 1-50 their field-table entries as
// just loaded (never a stale copy of a record deleted since an earlier load), for records
// above 50, which the table cannot hold, the record itself.
std::vector<UsedField> UsedFields(Program& p)
{
    std::vector<UsedField> used = FieldsInUse(p.files.database);
    for (UsedField& field : used)
        if (field.number < kFieldTableSize)
            field.record = p.fields.entries[static_cast<size_t>(field.number)];
        else
            field.record.SetRecordNumber(field.number);
    return used;
}

void WriteUsedField(Program& p, const UsedField& field)
{
    WriteFieldBytes(p, field.number, field.record.Bytes());
    if (field.number < kFieldTableSize)
        p.fields.entries[static_cast<size_t>(field.number)] = field.record;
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
    std::string name = p.database_name.substr(0, p.database_name.find('.'));
    name = Stripped(name);
    {
        // One change, the screen file with the records: when one cannot be written, the
        // records and the old file come back and the caller puts the design back with them;
        // after a kill the next opening finds the old pair.
        RecordChange change(p);
        ClearDesign(p);
        ReloadFieldTable(p);
        std::vector<UsedField> used = UsedFields(p);
        LayOutFields(p, used);
        for (const UsedField& field : used)
            WriteUsedField(p, field);
        if (!name.empty())
            WriteChangeFile(p, name + ".SCR", ScreenLinesBytes(p.design.Lines()), true);
        change.Commit();
    }
    if (!name.empty()) {
        p.changes.saved = p.design;
        if (p.changes.writes.depth == 0)
            KeepRecovery(p, false); // within a larger change, once that one stands
    }
    RedrawDesign(p);
}

} // namespace zorbix
