/*
 * Asks for a file name in a centred dialog and hands back only a name that passed TypedNameFault;
 * an emptied field and a refused name both come back as "", so a caller has one case to test.
 */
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
    const std::string lines[] = {question, ""};
    std::string name = DialogBox(p.console,
                                 {.lines_above = 2,
                                  .field_length = 8,
                                  .frame = {0, 7},
                                  .text = {0, 7},
                                  .placement = Placement::Centre},
                                 lines, start, "########")
                           .text;
    // Trimming comes before the test, so a field left with blanks only counts as emptied.
    trim(name);
    if (name.empty())
        return ""; // an emptied name writes nothing
    // The extension serves the message alone; the name is returned without it.
    if (const std::string fault = TypedNameFault(name); !fault.empty()) {
        NoticeBox(p.console, "Cannot write " + name + extension + ": " + fault);
        return ""; // only files of the current folder are written
    }
    return name;
}

} // namespace zorbix
