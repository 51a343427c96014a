// The command menu and the help box as tables: a group is a list of rows, each row a label and
// the function it runs; the hot-key digits come from the rows' places.
#include "editor/command_menu.h"

#include <cassert>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/draw.h"
#include "editor/field_keys.h"
#include "editor/line_edit.h"
#include "editor/recovery.h"
#include "editor/screen_file.h"
#include "editor/start_sibling.h"
#include "editor/sub_source.h"
#include "ui/box.h"
#include "ui/menu.h"
#include "ui/msg_box.h"

namespace zorbix {
namespace {

// Saves the whole screen, clears it and puts it back: nothing changes for the user. The
// cursor that Cls sends home goes back too.
void DefineAttributes(Session& p)
{
    Screen& screen = p.screen();
    const Cursor cursor = screen.cursor;
    const std::optional<std::string> buffer = GetBackground(screen, 1, 1, 25, 80);
    p.console.Cls();
    PutBackground(screen, 1, 1, buffer.value_or(""));
    screen.cursor = cursor;
}

// Only a reminder: the design is never saved by an exit.
bool ConfirmExit(Program& p)
{
    p.console.ShowCursor(false);
    static const std::string kLines[] = {"Have you SAVE'd your screen",
                                         "Do you still want to exit ZORBIX ?"};
    if (!AskYesNo(p.console, kLines, "(Y/N)"))
        return false;
    KeepRecovery(p, false); // the unsaved design outlives this program
    return true;
}

// Back here only when the program could not start; the design is as it was.
void HandOver(Program& p, const char* program)
{
    if (ConfirmExit(p))
        StartSibling(p, program, AfterFailedHandOver::ReopenDatabase);
}

constexpr MenuCommand kFileCommands[] = {
    {"Load", LoadScreen},
    {"Save", SaveScreen},
    // EditScreen returns; the design is not saved
    {"Change Progran", [](Program& p) { p.editor.end = EditorEnd::ChangeProgram; }},
    {"Gen Sub", GenSub},
    {"Default Screen", DefaultScreen},
};

constexpr MenuCommand kEditCommands[] = {
    {"Copy of above line", CopyAboveLine},  {"Center Line", CenterLine},
    {"Insert Blank Line", InsertBlankLine}, {"Delete Line", DeleteLine},
    {"Insert Column", InsertColumn},        {"Delete Column", DeleteColumn},
    {"Find & Replace", FindAndReplace},     {"Clear", EraseDesign},
};

constexpr MenuCommand kDrawCommands[] = {
    {"Box", [](Program& p) { StartDraw(p, FigureKind::Box); }},
    {"Vertical Line", [](Program& p) { StartDraw(p, FigureKind::VerticalLine); }},
    {"Horizontal Line", [](Program& p) { StartDraw(p, FigureKind::HorizontalLine); }},
};

constexpr MenuCommand kColorCommands[] = {
    {"Define Attributes", [](Program& p) { DefineAttributes(p); }},
};

constexpr MenuCommand kExitCommands[] = {
    {"To Editor", [](Program&) {}},
    {"To TAMRIX", [](Program& p) { HandOver(p, "tamrix71"); }},
    {"To MOLVEK", [](Program& p) { HandOver(p, "molvek71"); }},
    {"To DOS",
     [](Program& p) {
         if (!ConfirmExit(p))
             return;
         p.files.CloseAll();
         p.editor.end = EditorEnd::ToDos;
     }},
};

constexpr MenuGroup kGroups[] = {
    {"File", kFileCommands},         {"Edit", kEditCommands}, {"Draw", kDrawCommands},
    {"Color Setup", kColorCommands}, {"Exit", kExitCommands},
};

// "1 - Load", "2 - Save", ...: each label after the digit of its place.
template <typename Row> std::vector<MenuItem> NumberedItems(std::span<const Row> rows)
{
    std::vector<MenuItem> items;
    for (size_t i = 0; i < rows.size(); ++i) {
        const char digit = static_cast<char>('1' + i);
        items.push_back({std::string(1, digit) + " - " + rows[i].label, digit});
    }
    return items;
}

} // namespace

std::span<const MenuGroup> CommandGroups() { return kGroups; }

void CommandMenu(Program& p)
{
    p.console.ShowCursor(false);
    const MenuLook look{.colors = {0, 7}, .hot = 4};
    const std::vector<MenuItem> main_items = NumberedItems<MenuGroup>(kGroups);
    MenuPlace place{p.editor.menu_row, p.editor.menu_col};
    for (;;) { // Esc in a submenu: the main menu again
        const MenuChoice group =
            PopMenu(p.console, place, main_items, "Main Menu", look, MenuEscape::Ignored);
        assert(group.item); // Esc is not allowed in the main menu
        place = group.place;
        p.editor.menu_row = place.row;
        p.editor.menu_col = place.col;
        const std::span<const MenuCommand> commands = kGroups[*group.item].commands;
        const MenuChoice command =
            PopMenu(p.console, place, NumberedItems(commands), "Menu", look, MenuEscape::Returns);
        place = command.place;
        p.editor.menu_row = place.row;
        p.editor.menu_col = place.col;
        if (command.item) {
            commands[*command.item].run(p);
            return;
        }
    }
}

} // namespace zorbix
