#include "formats/sub_text.h"

#include <vector>

#include "formats/text.h"

namespace zorbix {

std::string SubText(const DesignLines& lines, const std::string& name)
{
    std::vector<std::string> source;
    source.push_back("  sub " + name + ".frame static");
    for (int row = 1; row <= kDesignRows; ++row) {
        const std::string line = DesignLineOf(lines[static_cast<size_t>(row)]);
        const std::string text = Stripped(line);
        if (text.empty())
            continue;
        const int col = static_cast<int>(line.find_first_not_of(' ')) + 1;
        source.push_back("        pnc \"" + text + "\"," + std::to_string(row) + "," +
                         std::to_string(col) + ",fg,bg");
    }
    source.push_back("  end sub ' " + name);
    return CrlfText(source);
}

} // namespace zorbix
