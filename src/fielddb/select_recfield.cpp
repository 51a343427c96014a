/*
 * Draws the selection screen, runs the file chooser and turns its answer into a complete file
 * name.
 */
#include "fielddb/select_recfield.h"

#include "fielddb/choose_file.h"
#include "ui/box.h"
#include "ui/msg_line.h"
#include "ui/title.h"

namespace zorbix {

std::string RecFieldName(const std::string& answer)
{
    const size_t dot = answer.find('.');
    std::string base = answer.substr(0, dot);
    // Only a missing dot brings in the default: "DEMO.DAT" keeps DAT, and "DEMO." keeps its empty
    // extension.
    const std::string extension = dot == std::string::npos ? "FLD" : answer.substr(dot + 1);
    // Only the base is trimmed; blanks in the extension stay.
    trim(base);
    return base.empty() ? "" : base + "." + extension;
}

std::string SelectRecField(Console& console)
{
    Screen& screen = console.screen;
    TitleBox(console); // also leaves the console in white on blue
    MsgLine(screen, "Press  \x18 for last \x19 for next  ENTER to select", 25, 0, 7);
    DrawBox(screen, {.row = 21, .col = 22, .width = 40, .height = 3},
            {.border = 2, .frame = {0, 7}, .fill = 1, .inside = {0, 7}, .shadow = true});
    CenterPrint(screen, "Select RecField Database", 22, 0, 7);
    return RecFieldName(ChooseFile(console, "*.FLD"));
}

} // namespace zorbix
