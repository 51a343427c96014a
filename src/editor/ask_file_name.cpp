#include "editor/ask_file_name.h"

#include "fieldedit/dialog_box.h"
#include "platform/names.h"
#include "ui/msg_line.h"
#include "ui/notice_box.h"

namespace zorbix {

std::string AskFileName(Program& p, const std::string& question, const std::string& start,
                        const std::string& extension)
{
    p.console.ShowCursor(false);
    p.dg[1] = question;
    p.dg[2] = "";
    std::string name = start;
    std::string format = "########";
    int Exk = 0;
    DialogBox(p.console, p.dg,
              {.lines_above = 2,
               .lines_below = 0,
               .field_length = 8,
               .frame = {0, 7},
               .text = {0, 7},
               .placement = 1},
              name, format, Exk);
    trim(name);
    if (name.empty())
        return ""; // an emptied name writes nothing
    if (const std::string fault = TypedNameFault(name); !fault.empty()) {
        NoticeBox(p.console, p.dg, "Cannot write " + name + extension + ": " + fault);
        return ""; // only files of the current folder are written
    }
    return name;
}

} // namespace zorbix
