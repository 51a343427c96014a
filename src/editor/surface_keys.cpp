#include "editor/surface_keys.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

#include "editor/block_keys.h"
#include "editor/command_menu.h"
#include "editor/draw.h"
#include "editor/field_keys.h"
#include "editor/field_positions.h"
#include "editor/history.h"
#include "editor/line_edit.h"
#include "editor/surface_view.h"
#include "editor/try_form.h"
#include "editor/undo_redo.h"
#include "ui/msg_box.h"

namespace zorbix {
namespace {

bool Printable(uint8_t code) { return (code >= 32 && code <= 126) || (code >= 174 && code <= 253); }

void TypeCharacter(Program& p, uint8_t ch)
{
    Surface& e = p.editor;
    if (p.design.FieldAt(e.row, e.col) != 0)
        return; // a placeholder cell cannot be typed over
    if (!e.insert_mode && ch == kFullBlock && e.col > 1 &&
        p.design.FieldAt(e.row, e.col - 1) != 0) {
        p.console.Beep(); // a block against a placeholder's end would read as part of it
        return;
    }
    if (!e.insert_mode) {
        p.design.Put(e.row, e.col, ch);
    } else {
        InsertInRow(p, e.row, e.col, ch); // a placeholder pushed off the row comes off
    }
    RedrawLine(p, e.row);
    ++e.col;
}

// A typed character, F8's choice or F9: text keys wait while a figure is being drawn.
void TypeKey(Program& p, uint8_t code)
{
    if (!p.editor.drawing.Any() && Printable(code))
        TypeCharacter(p, code);
}

void ChooseAndType(Program& p)
{
    p.console.ShowCursor(false);
    ChooseCharacter(p);
    TypeKey(p, p.editor.selected_char);
}

void TypeSelected(Program& p) { TypeKey(p, p.editor.selected_char); }

void ToggleInsert(Surface& e) { e.insert_mode = !e.insert_mode; }

void DeleteCharacter(Program& p)
{
    Surface& e = p.editor;
    if (p.design.FieldAt(e.row, e.col) != 0)
        return;
    DeleteInRow(p, e.row, e.col); // a placeholder cut at column 80 grows back there
}

void Nothing() {}

// Whether the cursor may move across (or up and down) now: while drawing, only along the
// figures being drawn, across for a box or a horizontal line, up and down for a box or a
// vertical line.
bool MayMove(const Surface& e, bool across)
{
    if (!e.drawing.Any() || e.drawing.Has(FigureKind::Box))
        return true;
    return across ? e.drawing.Has(FigureKind::HorizontalLine)
                  : e.drawing.Has(FigureKind::VerticalLine);
}

// One step of the cursor.
void Step(Surface& e, Key key)
{
    const int rows = key == kUp ? -1 : key == kDown ? 1 : 0;
    const int cols = key == kLeft ? -1 : key == kRight ? 1 : 0;
    if (!MayMove(e, rows == 0))
        return;
    e.row += rows;
    e.col += cols;
}

void HomeKey(Surface& e)
{
    if (MayMove(e, true))
        e.col = 1;
}

// To the column after the row's last non-blank cell, column 80 when that is the last one.
void EndKey(Surface& e, const Design& design)
{
    if (!MayMove(e, true))
        return;
    const std::string_view line = design.Line(e.row);
    const size_t last = line.find_last_not_of(' ');
    e.col = last == std::string_view::npos ? 1 : std::min(static_cast<int>(last) + 2, kDesignCols);
}

void PageKey(Surface& e, Key key)
{
    if (MayMove(e, false))
        e.row = key == kPgUp ? 1 : kDesignRows - 1;
}

// A word is a run of non-blank cells; a placeholder is one word of its own, also where text
// or another placeholder touches it.
bool WordStartsAt(const Design& design, int row, int col)
{
    const std::string_view line = design.Line(row);
    const auto at = [&](int c) { return line[static_cast<size_t>(c - 1)]; };
    if (at(col) == ' ')
        return false;
    return col == 1 || at(col - 1) == ' ' ||
           design.FieldAt(row, col) != design.FieldAt(row, col - 1);
}

// To the start of the next (or the previous) word, over the rows; while a horizontal line is
// drawn, on its row only. Where there is none the cursor stays.
void WordKey(Surface& e, const Design& design, Key key)
{
    if (!MayMove(e, true))
        return;
    const bool all_rows = MayMove(e, false);
    const int step = key == kCtrlRight ? 1 : -1;
    const int first = all_rows ? 0 : (e.row - 1) * kDesignCols;
    const int last = all_rows ? kDesignRows * kDesignCols - 1 : e.row * kDesignCols - 1;
    for (int index = (e.row - 1) * kDesignCols + (e.col - 1) + step;
         index >= first && index <= last; index += step) {
        const int row = index / kDesignCols + 1, col = index % kDesignCols + 1;
        if (WordStartsAt(design, row, col)) {
            e.row = row;
            e.col = col;
            return;
        }
    }
}

void EnterKey(Program& p)
{
    Surface& e = p.editor;
    if (e.drawing.Any()) {
        CompleteFigure(p);
    } else {
        ++e.row;
        e.col = 1;
    }
}

// Blanks the character and moves left; the line keeps its length. A placeholder cell is
// not blanked: its field would keep a cell the design no longer shows.
void BlankLeft(Program& p)
{
    Surface& e = p.editor;
    if (p.design.FieldAt(e.row, e.col) != 0)
        return;
    p.design.Put(e.row, e.col, ' ');
    RedrawLine(p, e.row);
    --e.col;
}

void TabRight(Surface& e) { e.col += 8; }

void TypeTyped(Program& p, Key key) { TypeKey(p, key.code); }

// Calls a row's function with the parts of the program it takes (the surface, the design,
// the console or the whole program), and with the key where it takes one.
template <auto F> void Run(Program& p, Key key)
{
    using Fn = decltype(F);
    if constexpr (std::is_invocable_v<Fn>)
        F();
    else if constexpr (std::is_invocable_v<Fn, Surface&, const Design&, Key>)
        F(p.editor, p.design, key);
    else if constexpr (std::is_invocable_v<Fn, Surface&, const Design&>)
        F(p.editor, p.design);
    else if constexpr (std::is_invocable_v<Fn, Surface&, Key>)
        F(p.editor, key);
    else if constexpr (std::is_invocable_v<Fn, Surface&>)
        F(p.editor);
    else if constexpr (std::is_invocable_v<Fn, Console&>)
        F(p.console);
    else if constexpr (std::is_invocable_v<Fn, Program&, Key>)
        F(p, key);
    else
        F(p);
}

using enum When;
constexpr Writes kNone = Writes::Nothing;
constexpr Writes kDesign = Writes::Design;
constexpr Writes kPlacing = Writes::Design | Writes::Records;
constexpr Writes kTyping = Writes::Design | Writes::RecordsInInsert;
constexpr Writes kAll = Writes::Design | Writes::Records | Writes::Files;

// A help text is the row's line of the Esc help box as the box shows it, blanks included.
constexpr SurfaceCommand kSurfaceCommands[] = {
    // On a marked block, before the keys' other meanings.
    {{kShiftUp, kShiftDown, kShiftLeft, kShiftRight}, nullptr, Marking, kNone, Run<StretchMarking>},
    {{kUp, kDown, kLeft, kRight}, nullptr, MarkingByCtrlB, kNone, Run<StretchMarking>},
    {{kCtrlB, kEsc}, nullptr, Marking, kNone, Run<EndMarking>},
    {{kCtrlC}, nullptr, Marking, kNone, Run<CopyBlock>},
    {{kCtrlX}, nullptr, Marking, kPlacing, Run<CutBlock>},
    {{kDel, kBackspace}, nullptr, Marking, kPlacing, Run<ClearBlock>},
    {{kShiftUp, kShiftDown, kShiftLeft, kShiftRight}, nullptr, Unmarked, kNone, Run<StartMarking>},
    {{kCtrlB}, nullptr, Unmarked, kNone, Run<StartMarking>},
    {{kCtrlV}, nullptr, Unmarked, kPlacing, Run<PasteBlock>},

    {{kEsc}, nullptr, Always, kNone, Run<ShowHelpBox>},
    {{kF1}, "F1 = COMMAND Menu         ", Always, kAll, Run<CommandMenu>},
    {{kF2}, "F2 = Insert  Field        ", Always, kPlacing, Run<InsertField>},
    {{kF3}, "F3 = Display Field Info   ", OnField, kNone, Run<DisplayField>},
    {{kF4}, "F4 = Delete  Field Info   ", OnField, kPlacing, Run<DeleteField>},
    // Listed in the help box, and nothing to do.
    {{kF5}, "F5 = Insert  Special Field", Always, kNone, Run<Nothing>},
    {{kF6}, "F6 = Display Special Field", Always, kNone, Run<Nothing>},
    {{kF7}, "F7 = Delete  Special Field", Always, kNone, Run<Nothing>},
    {{kF8}, "F8 = Select ASC Char      ", Always, kTyping, Run<ChooseAndType>},
    {{kF9}, "F9 = Print  ASC Char      ", Always, kTyping, Run<TypeSelected>},
    {{kF10}, nullptr, Always, kNone, Run<TryForm>},
    {{kCtrlZ}, nullptr, Always, Writes::History, Run<UndoChange>},
    {{kCtrlY}, nullptr, Always, Writes::History, Run<RedoChange>},
    {{kIns}, nullptr, Always, kNone, Run<ToggleInsert>},
    {{kDel}, nullptr, Always, kPlacing, Run<DeleteCharacter>},
    {{kLeft, kRight, kUp, kDown}, nullptr, Always, kNone, Run<Step>},
    {{kHome}, nullptr, Always, kNone, Run<HomeKey>},
    {{kEnd}, nullptr, Always, kNone, Run<EndKey>},
    {{kPgUp, kPgDn}, nullptr, Always, kNone, Run<PageKey>},
    {{kCtrlLeft, kCtrlRight}, nullptr, Always, kNone, Run<WordKey>},
    {{kEnter}, nullptr, Always, kDesign, Run<EnterKey>},
    {{kBackspace}, nullptr, NotDrawing, kDesign, Run<BlankLeft>},
    // Pulls the line left over the cursor as Del does: placeholders to the right move with
    // their map cells and records; on a placeholder cell nothing happens.
    {{kCtrlBackspace}, nullptr, NotDrawing, kPlacing, Run<DeleteCharacter>},
    {{kTab}, nullptr, NotDrawing, kNone, Run<TabRight>},
    {{}, nullptr, NotDrawing, kTyping, TypeTyped}, // any printable character
};

constexpr bool ListsKeys(const SurfaceCommand& command) { return command.keys[0].length != 0; }

constexpr bool Lists(const SurfaceCommand& command, Key key)
{
    if (!ListsKeys(command))
        return key.length == 1 && Printable(key.code);
    for (const Key& k : command.keys)
        if (k.length != 0 && k == key)
            return true;
    return false;
}

constexpr bool IsBlockRow(const SurfaceCommand& command)
{
    return command.when == Unmarked || command.when == Marking || command.when == MarkingByCtrlB;
}

// A key only the surface takes: a modified arrow, or a key that only block rows list.
constexpr bool SurfaceOnly(Key key)
{
    if (PlainKey(key))
        return true;
    for (const SurfaceCommand& command : kSurfaceCommands)
        if (ListsKeys(command) && Lists(command, key) && !IsBlockRow(command))
            return false;
    return true;
}

struct KeyList {
    std::array<Key, 32> keys{};
    size_t size = 0;
};

constexpr KeyList SurfaceOnlyKeyList()
{
    KeyList list;
    for (const SurfaceCommand& command : kSurfaceCommands) {
        for (const Key& key : command.keys) {
            if (key.length == 0 || !SurfaceOnly(key))
                continue;
            bool listed = false;
            for (size_t i = 0; i < list.size; ++i)
                listed = listed || list.keys[i] == key;
            if (!listed)
                list.keys[list.size++] = key;
        }
    }
    return list;
}

constexpr KeyList kSurfaceOnly = SurfaceOnlyKeyList();

bool Applies(const Surface& e, When when)
{
    switch (when) {
    case Always: return true;
    case NotDrawing: return !e.drawing.Any();
    case OnField: return e.on_field;
    case Unmarked: return !e.drawing.Any() && !e.marking.active;
    case Marking: return !e.drawing.Any() && e.marking.active;
    case MarkingByCtrlB: return !e.drawing.Any() && e.marking.active && e.marking.arrows_stretch;
    }
    return false;
}

} // namespace

std::span<const SurfaceCommand> SurfaceCommands() { return kSurfaceCommands; }

const SurfaceCommand* SurfaceCommandFor(const Surface& surface, Key key)
{
    for (const SurfaceCommand& command : kSurfaceCommands)
        if (Lists(command, key) && Applies(surface, command.when))
            return &command;
    return nullptr;
}

bool KeepsMarking(const SurfaceCommand& command)
{
    return command.when == Marking || command.when == MarkingByCtrlB;
}

std::span<const Key> SurfaceOnlyKeys()
{
    return std::span<const Key>(kSurfaceOnly.keys.data(), kSurfaceOnly.size);
}

void ShowHelpBox(Console& console)
{
    console.ShowCursor(false);
    std::vector<std::string> lines = {"Function Key Commands", ""};
    // Character 255 ends each function-key line, so that the box's trimming keeps their
    // trailing blanks and the lines stay aligned.
    for (const std::string& line : SurfaceHelpLines())
        lines.push_back(line + "\xFF");
    lines.emplace_back();
    lines.emplace_back("any key to return");
    MsgBox(console, lines, {.border = 2, .frame = {0, 7}, .text = {0, 7}});
}

std::vector<std::string> SurfaceHelpLines()
{
    std::vector<std::string> lines;
    for (const SurfaceCommand& command : kSurfaceCommands)
        if (command.help != nullptr)
            lines.emplace_back(command.help);
    return lines;
}

void ActOnKey(Program& p, Key key)
{
    const SurfaceCommand* command = SurfaceCommandFor(p.editor, key);
    if (command == nullptr || !KeepsMarking(*command))
        EndMarking(p.editor); // and the key acts as usual
    if (command != nullptr && Has(command->writes, Writes::History)) {
        command->run(p, key);
        return;
    }
    // A key without a row does nothing, but it still ends a run of typing.
    TrackKey(p, key, [&] {
        if (command != nullptr)
            command->run(p, key);
    });
}

} // namespace zorbix
