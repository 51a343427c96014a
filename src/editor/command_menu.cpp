// The menu's groups and commands by their numbers; the Exit group hands over to the sibling
// programs of the family.
#include "editor/command_menu.h"

#include <cassert>
#include <string>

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

enum Group { kFile = 1, kEdit, kDraw, kColorSetup, kExit };
enum FileCommand { kLoad = 1, kSave, kChangeProgram, kGenSub, kDefaultScreen };
enum ExitCommand { kToEditor = 1, kToTamrix, kToMolvek, kToDos };

constexpr const char* kMainItems = "1 - File\\2 - Edit\\3 - Draw\\4 - Color Setup\\5 - Exit\\";

// Character 255 ends each function-key line so that the box's trimming keeps their trailing
// blanks and the lines stay aligned.
constexpr const char* kKeyLines[] = {
    "F1 = COMMAND Menu         ", "F2 = Insert  Field        ", "F3 = Display Field Info   ",
    "F4 = Delete  Field Info   ", "F5 = Insert  Special Field", "F6 = Display Special Field",
    "F7 = Delete  Special Field", "F8 = Select ASC Char      ", "F9 = Print  ASC Char      ",
};

void SetMenuStrings(Program& p)
{
    p.submenus[kFile] = "1 - Load\\2 - Save\\3 - Change Progran\\4 - Gen Sub\\5 - Default Screen\\";
    p.submenus[kEdit] = "1 - Copy of above line\\2 - Center Line\\3 - Insert Blank Line\\"
                        "4 - Delete Line\\5 - Insert Column\\6 - Delete Column\\"
                        "7 - Find & Replace\\8 - Clear\\";
    p.submenus[kDraw] = "1 - Box\\2 - Vertical Line\\3 - Horizontal Line\\";
    p.submenus[kColorSetup] = "1 - Define Attributes\\";
    p.submenus[kExit] = "1 - To Editor\\2 - To TAMRIX\\3 - To MOLVEK\\4 - To DOS";
}

// Saves the whole screen, clears it and puts it back: nothing changes for the user. The
// cursor that Cls sends home goes back too.
void DefineAttributes(Program& p)
{
    Screen& screen = p.screen();
    const Cursor cursor = screen.cursor;
    std::string buffer;
    GetBackground(screen, 1, 1, 25, 80, buffer);
    p.console.Cls();
    PutBackground(screen, 1, 1, buffer);
    screen.cursor = cursor;
}

// Only a reminder: the design is never saved by an exit.
bool ConfirmExit(Program& p)
{
    p.console.ShowCursor(false);
    p.dg[1] = "Have you SAVE'd your screen";
    p.dg[2] = "Do you still want to exit ZORBIX ?";
    std::string keys = "YyNn";
    AskBox(p.console, p.dg, 2, {.border = 2, .frame = {0, 7}, .text = {0, 7}}, 1, "(Y/N)", keys);
    return keys == "Y";
}

void ExitCommandOf(Program& p, int command)
{
    if (command == kToEditor || !ConfirmExit(p))
        return;
    KeepRecovery(p, false); // the unsaved design outlives this program
    switch (command) {
    // Back here only when the program could not start; the design is as it was.
    case kToTamrix: StartSibling(p, "tamrix71", AfterFailedHandOver::ReopenDatabase); break;
    case kToMolvek: StartSibling(p, "molvek71", AfterFailedHandOver::ReopenDatabase); break;
    case kToDos:
        p.files.CloseAll();
        p.editor.to_dos = true;
        break;
    }
}

void RunCommand(Program& p, int group, int command)
{
    switch (group) {
    case kFile:
        switch (command) {
        case kLoad: LoadScreen(p); break;
        case kSave: SaveScreen(p); break;
        case kChangeProgram:
            p.editor.change_program = true; // EditScreen returns; the design is not saved
            break;
        case kGenSub: GenSub(p); break;
        case kDefaultScreen: DefaultScreen(p); break;
        }
        break;
    case kEdit: EditCommand(p, static_cast<EditCommandId>(command)); break;
    case kDraw: StartDraw(p, static_cast<FigureKind>(command)); break;
    case kColorSetup: DefineAttributes(p); break;
    case kExit: ExitCommandOf(p, command); break;
    }
}

} // namespace

void ShowHelpBox(Program& p)
{
    p.dg[1] = "Function Key Commands";
    p.dg[2] = "";
    int n = 2;
    for (const char* line : kKeyLines)
        p.dg[++n] = std::string(line) + "\xFF";
    p.dg[++n] = "";
    p.dg[++n] = "any key to return";
    MsgBox(p.console, p.dg, n, {.border = 2, .frame = {0, 7}, .text = {0, 7}});
}

void CommandMenu(Program& p)
{
    p.console.ShowCursor(false);
    int& row = p.editor.menu_row;
    int& col = p.editor.menu_col;
    int group = 0, command = 0;
    Tokenizer tokenizer; // each menu restarts it on its own items
    while (command == 0) { // Esc in a submenu: the main menu again
        SetMenuStrings(p);
        group = PopMenu(p.console, tokenizer, row, col, kMainItems, "Main Menu",
                        {.colors = {0, 7}, .hot = 4}, 0);
        assert(group >= kFile && group <= kExit); // Esc is not allowed in the main menu
        command = PopMenu(p.console, tokenizer, row, col, p.submenus[group], "Menu",
                          {.colors = {0, 7}, .hot = 4}, 1);
    }
    RunCommand(p, group, command);
}

} // namespace zorbix
