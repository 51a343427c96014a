#include "editor/sub_source.h"

#include "editor/ask_file_name.h"
#include "editor/surface_view.h"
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
    if (!IsSubName(name)) {
        // The name stands in the SUB's first line: only letters and digits keep it BASIC.
        NoticeBox(p.console,
                  "Cannot write " + name + ".bas: a SUB's name is letters and digits only");
        return;
    }

    Console& console = p.console;
    console.ShowCursor(false);
    const std::string lines[] = {"Title this program ...", ""};
    p.sub_title = DialogBox(console,
                            {.lines_above = 2,
                             .field_length = 50,
                             .frame = {0, 7},
                             .text = {0, 7},
                             .placement = Placement::Centre},
                            lines, p.sub_title, std::string(50, '#'))
                      .text;

    ReplaceFile(name + ".bas", SubText(p.design.Lines(), name), false);
}

} // namespace zorbix
