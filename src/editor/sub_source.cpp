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

    WriteSubSource(p, name);
}

} // namespace zorbix
