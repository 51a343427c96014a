#include "app/start_up.h"

#include "editor/edit_screen.h"
#include "editor/program_database.h"
#include "editor/recovery.h"
#include "editor/start_sibling.h"
#include "fielddb/select_recfield.h"
#include "platform/files.h"
#include "ui/box.h"
#include "ui/menu.h"
#include "ui/msg_line.h"
#include "ui/notice_box.h"
#include "ui/title.h"

namespace zorbix {
namespace {

enum class Choice { Sample, User, New };

constexpr MenuItem kChoices[] = {
    {"SAMPLE PROGRAM", 'S'}, {"USER   PROGRAM", 'U'}, {"NEW    PROGRAM", 'N'}};

Choice ChooseDatabase(Program& p)
{
    Screen& screen = p.screen();
    TitleBox(p.console); // also leaves the console in white on blue
    MsgLine(screen, "Press  \x18 for last \x19 for next  ENTER to select", 25, 0, 7);
    DrawBox(screen, {.row = 21, .col = 22, .width = 40, .height = 3},
            {.border = 2, .frame = {0, 7}, .fill = 1, .inside = {0, 7}, .shadow = true});
    CenterPrint(screen, "Select Program Database", 22, 0, 7);
    // Without the program generator and without a database the choice would hold the user
    // for ever: Ctrl-C in this menu ends the program (status 130).
    p.console.keyboard.CtrlCEnds(true);
    const MenuChoice choice = PopMenu(p.console, {}, kChoices, "SELECT ",
                                      {.colors = {0, 7}, .hot = 4}, MenuEscape::Ignored);
    p.console.keyboard.CtrlCEnds(false);
    return static_cast<Choice>(*choice.item); // Esc is not allowed here
}

// Opens the key indexes and the field file of the program database; on a failure shows why,
// leaves every file closed and returns false. Nothing is created.
bool OpenDatabase(Program& p)
{
    try {
        OpenProgramDatabase(p);
        return true;
    } catch (const FileError& e) {
        NoticeBox(p.console, e.what());
        return false;
    }
}

} // namespace

int RunProgram(Program& p)
{
    TakeSurfaceKeys(p.console.keyboard); // the start-up's menus get none of them
    p.console.Locate(25, 1);
    p.console.ShowCursor(false);
    p.console.Color(7, 1);
    for (;;) {
        switch (ChooseDatabase(p)) {
        case Choice::Sample: p.database_name = "SAMPLE.FLD"; break;
        case Choice::User: p.database_name = SelectRecField(p.console); break;
        case Choice::New: // back here only when the program generator cannot start
            StartSibling(p, "tamrix71", AfterFailedHandOver::KeepFilesClosed);
            continue;
        }
        if (p.database_name.empty() || !NameTaken(p.database_name))
            continue; // nothing chosen, or no such file: the choice again
        if (!OpenDatabase(p))
            continue;
        ReloadFieldTable(p);
        p.base_name = p.database_name.substr(0, p.database_name.find('.'));
        p.sub_title.clear(); // the Gen Sub title lasts one editor run
        OfferRecovery(p);
        const EditorEnd end = EditScreen(p);
        p.files.CloseAll();
        if (end == EditorEnd::ToDos)
            return 0;
    }
}

} // namespace zorbix
