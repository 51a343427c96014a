#include "editor/sub_source.h"

#include "editor/ask_file_name.h"
#include "editor/edit_screen.h"
#include "fieldedit/dialog_box.h"
#include "formats/sub_text.h"
#include "platform/files.h"
#include "platform/names.h"
#include "ui/msg_line.h"
#include "ui/notice_box.h"

namespace zorbix {

void GenSub(Program& p)
{
    // No name, no file: ".bas" alone is not a SUB source.
    const std::string name =
        AskFileName(p, "Screen sub to create is ...", std::string(8, ' '), ".bas");
    if (name.empty())
        return;

    Console& console = p.console;
    console.ShowCursor(false);
    p.dg[1] = "Title this program ...";
    p.dg[2] = "";
    std::string title_format(50, '#');
    int Exk = 0;
    DialogBox(console, p.dg,
              {.lines_above = 2,
               .lines_below = 0,
               .field_length = 50,
               .frame = {0, 7},
               .text = {0, 7},
               .placement = 1},
              p.sub_title, title_format, Exk);

    ReplaceFile(name + ".bas", SubText(p.design.Lines(), name), false);
}

} // namespace zorbix
