#include "editor/try_form.h"

#include <algorithm>
#include <array>
#include <string>

#include "editor/field_placement.h"
#include "editor/program_database.h"
#include "editor/surface_view.h"
#include "fieldedit/alpha_edit.h"
#include "fieldedit/field_frame.h"
#include "fieldedit/numeric_edit.h"
#include "formats/text.h"
#include "ui/box.h"
#include "ui/msg_box.h"
#include "ui/notice_box.h"
#include "video/cells.h"

namespace zorbix {
namespace {

// What is kept of a field while try mode lasts.
struct TryValue {
    std::string value; // as the editor takes it back: raw characters or the number
    std::string shown; // the field as last left on the screen
};

enum class Move { Next, Previous, Help, Leave };

Move MoveOf(FieldExit exit)
{
    switch (exit) {
    case FieldExit::Up: return Move::Previous;
    case FieldExit::F1: return Move::Help;
    case FieldExit::Esc: return Move::Leave;
    default: return Move::Next; // Enter, Tab, Down
    }
}

// The characters at the input positions of a display string, blanks kept, so that the
// field comes back exactly as it was left.
std::string RawValue(const std::string& shown, const std::string& format)
{
    // Characters at the format's fixed positions are dropped, as are cells still holding kMark. If
    // only the third position of a four-character format is fixed, "AB-C" gives "ABC".
    std::string raw;
    for (size_t i = 0; i < format.size() && i < shown.size(); ++i)
        if (IsInputPosition(format[i]) && static_cast<uint8_t>(shown[i]) != kMark)
            raw += shown[i];
    return raw;
}

CaseMode CaseOf(const FieldRecord& record)
{
    // Only an exact "U" or "L" forces a case; any other content, a small letter included, leaves
    // the text as typed.
    const std::string letter = record.Get(kFieldCase);
    if (letter == "U")
        return CaseMode::Upper;
    if (letter == "L")
        return CaseMode::Lower;
    return CaseMode::AsTyped;
}

// Row 25 as try mode shows it: the status text in the status line's colours, where no
// placeholder of row 25 stands (on the longest stretch of the row they leave free), and
// those placeholders as last left (blocks, or what was typed), in the design's colours.
class StatusRow {
  public:
    StatusRow(const std::vector<TryField>& fields, const std::vector<TryValue>& kept)
        : fields_(fields), kept_(kept)
    {
        std::array<bool, kScreenCols + 2> taken{};
        for (const TryField& f : fields)
            if (f.row == kScreenRows)
                for (int c = f.col; c < f.col + f.width && c <= kScreenCols; ++c)
                    taken[static_cast<size_t>(c)] = true;
        for (int col = 1; col <= kScreenCols;) {
            int end = col;
            while (end <= kScreenCols && !taken[static_cast<size_t>(end)])
                ++end;
            if (end - col > last_ - first_ + 1) {
                first_ = col;
                last_ = end - 1;
            }
            col = end + 1;
        }
    }
    void Show(Screen& screen, const std::string& text) const
    {
        for (size_t i = 0; i < fields_.size(); ++i) {
            const TryField& f = fields_[i];
            if (f.row != kScreenRows)
                continue;
            const std::string& shown = kept_[i].shown;
            pnc(screen, shown.empty() ? std::string(static_cast<size_t>(f.width), '\xDB') : shown,
                f.row, f.col, kDesignFg, kDesignBg);
        }
        for (int col = 1; col <= kScreenCols; ++col)
            if (col < first_ || col > last_) {
                bool field = false;
                for (const TryField& f : fields_)
                    field =
                        field || (f.row == kScreenRows && col >= f.col && col < f.col + f.width);
                if (!field)
                    pnc(screen, " ", kScreenRows, col, 0, 7);
            }
        std::string line = text.substr(0, static_cast<size_t>(std::max(last_ - first_ + 1, 0)));
        line.resize(static_cast<size_t>(std::max(last_ - first_ + 1, 0)), ' ');
        pnc(screen, line, kScreenRows, first_, 0, 7);
    }

  private:
    const std::vector<TryField>& fields_;
    const std::vector<TryValue>& kept_;
    int first_ = 1, last_ = 0; // the stretch of row 25 that the text takes
};

// What the end user will be told: the field's name, its format and its comment.
void ShowFieldStatus(Screen& screen, const StatusRow& status, const TryField& field)
{
    std::string text = " " + Stripped(field.record.Name()) + "  " + TrimEnd(field.record.Format());
    if (const std::string comment = Stripped(field.record.Get(kComment)); !comment.empty())
        text += "  " + comment;
    status.Show(screen, text);
}

Move EditField(Console& console, const TryField& field, TryValue& kept)
{
    const std::string format = TrimEnd(field.record.Format());
    const ExitKeys exits{
        .up = true, .down = true, .enter = true, .tab = true, .esc = true, .f1 = true};
    const FieldLook look{.colors = {0, 7}}; // the dialogs' editors' colours
    console.Locate(field.row, field.col);
    // A point in the format selects the numeric editor; a format without one goes to the alpha
    // editor, even for whole numbers.
    const FieldEntry entry =
        format.find('.') != std::string::npos
            ? NumericEdit(console, look, kept.value, format, exits)
            : AlphaEdit(console, look, kept.value, format, CaseOf(field.record), exits);
    if (entry.exit == FieldExit::Esc)
        return Move::Leave; // what Esc put back does not matter: nothing is kept
    const bool numeric = format.find('.') != std::string::npos;
    // Must follow the same test that chose the editor, since each takes its value back in a
    // different form. F1 passes through here too, so the entry survives the help box.
    kept.value = numeric ? entry.text : RawValue(entry.shown, format);
    kept.shown = entry.shown;
    pnc(console.screen, kept.shown, field.row, field.col, kDesignFg, kDesignBg);
    return MoveOf(entry.exit);
}

// A placeholder that is not its record's is never edited: row 25 says so until a key moves on.
Move PassField(Console& console, const StatusRow& status, const TryField& field)
{
    status.Show(console.screen, " " + Stripped(field.record.Name()) +
                                    ": the placeholder does not match its field record; skipped");
    console.Locate(field.row, field.col);
    console.ShowCursor(false);
    for (;;) {
        const Key key = console.ReadKey();
        if (key == kEnter || key == kTab || key == kDown)
            return Move::Next;
        if (key == kUp)
            return Move::Previous;
        if (key == kF1)
            return Move::Help;
        if (key == kEsc)
            return Move::Leave;
    }
}

void ShowTryHelp(Console& console)
{
    const std::string lines[] = {
        "- TRY THE FORM -",
        "",
        HelpLine("ENTER, TAB, DOWN - next field", 37),
        HelpLine("UP               - field before", 37),
        HelpLine("F1               - this help", 37),
        HelpLine("ESC              - back to the design", 37),
        "",
        "Nothing typed here is saved.",
        "",
        "Press any key to continue",
    };
    console.ShowCursor(false);
    MsgBox(console, lines, {.border = 2, .frame = {0, 7}, .text = {0, 7}});
}

} // namespace

std::vector<TryField> TryFields(const Program& p)
{
    // The rule check reports by: a placeholder it would report is reached but not edited.
    const std::vector<Finding> problems = PlacementProblems(p.design, p.files.database);
    std::vector<TryField> fields;
    for (int row = 1; row <= kDesignRows; ++row) {
        for (int col = 1; col <= kDesignCols;) {
            const int16_t n = p.design.FieldAt(row, col);
            int end = col;
            while (end + 1 <= kDesignCols && p.design.FieldAt(row, end + 1) == n)
                ++end;
            if (n != 0) {
                TryField field{row, col, end - col + 1, n, ReadFieldRecord(p.files.database, n)};
                field.matches = field.record.InUse() && field.record.RowPos() == row &&
                                field.record.ColPos() == col && PlacementSound(problems, n);
                fields.push_back(field);
            }
            col = end + 1;
        }
    }
    return fields;
}

void TryForm(Program& p)
{
    Console& console = p.console;
    Screen& screen = p.screen();
    const Cursor cursor = screen.cursor;
    console.ShowCursor(false);
    const std::vector<TryField> fields = TryFields(p);
    if (fields.empty()) {
        NoticeBox(console, "There are no fields on this screen");
        screen.cursor = cursor;
        return;
    }
    const int fg = console.fg(), bg = console.bg();
    {
        const SavedRegion whole_screen(screen, 1, 1, kScreenRows, kScreenCols);
        std::vector<TryValue> kept(fields.size());
        const StatusRow status(fields, kept);
        const size_t n = fields.size();
        for (size_t i = 0;;) {
            const TryField& field = fields[i];
            Move move = Move::Leave;
            if (field.matches) {
                ShowFieldStatus(screen, status, field);
                move = EditField(console, field, kept[i]);
            } else {
                move = PassField(console, status, field);
            }
            if (move == Move::Leave)
                break;
            if (move == Move::Help)
                ShowTryHelp(console);
            else
                i = move == Move::Next ? (i + 1) % n : (i + n - 1) % n;
        }
    }
    screen.cursor = cursor;
    console.Color(fg, bg);
}

} // namespace zorbix
