#include "editor/sub_source.h"

#include <vector>

#include "editor/ask_file_name.h"
#include "editor/edit_screen.h"
#include "fieldedit/dialog_box.h"
#include "platform/files.h"
#include "platform/names.h"
#include "ui/msg_line.h"
#include "ui/notice_box.h"

namespace zorbix {
namespace {

// The SUB that redraws the design: one pnc call per non-blank design line.
std::string SubText(const Program& p, const std::string& name)
{
    std::vector<std::string> lines;
    lines.push_back("  sub " + name + ".frame static");
    for (int row = 1; row <= kDesignRows; ++row) {
        std::string text(p.design.Line(row));
        trim(text);
        if (text.empty())
            continue;
        const int col = static_cast<int>(p.design.Line(row).find_first_not_of(' ')) + 1;
        lines.push_back("        pnc \"" + text + "\"," + std::to_string(row) + "," +
                        std::to_string(col) + ",fg,bg");
    }
    lines.push_back("  end sub ' " + name);
    return CrlfText(lines);
}

} // namespace

void WriteSubSource(const Program& p, const std::string& name)
{
    ReplaceFile(name + ".bas", SubText(p, name), false);
}

void GenSub(Program& p)
{
    // No name, no file: ".bas" alone is not a SUB source.
    const std::string name =
        AskFileName(p, "Screen sub to create is ...", std::string(8, ' '), ".bas");
    if (name.empty())
        return;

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

    WriteSubSource(p, name);
}

} // namespace zorbix
