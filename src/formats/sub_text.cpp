/*
 * Writes a design as BASIC source: a SUB line, one call per row that holds text, and an end line,
 * gathered in a list that CrlfText joins. SubText puts `name` in as given, so a caller checks it
 * with IsSubName first.
 */
#include "formats/sub_text.h"

#include <vector>

#include "formats/text.h"

namespace zorbix {
namespace {

// `text` as a BASIC string expression: "abc" as it stands, a"b as "a" + CHR$(34) + "b".
std::string BasicString(const std::string& text)
{
    std::string out = "\"";
    // A quote at the very start leaves an empty literal before its CHR$(34), which is still a
    // valid expression. Codes from 128 up are copied as they stand.
    for (const char ch : text) {
        const auto code = static_cast<uint8_t>(ch);
        if (code == '"' || code < 32 || code == 127)
            out += "\" + CHR$(" + std::to_string(code) + ") + \"";
        else
            out += ch;
    }
    return out + "\"";
}

} // namespace

std::string SubText(const DesignLines& lines, const std::string& name)
{
    std::vector<std::string> source;
    source.push_back("  sub " + name + ".frame static");
    for (int row = 1; row <= kDesignRows; ++row) {
        const std::string line = DesignLineOf(lines[static_cast<size_t>(row)]);
        const std::string text = Stripped(line);
        if (text.empty())
            continue;
        // The leading blanks are stripped from the text, so the column makes up for them: three
        // blanks and then Hi on row 2 gives "Hi",2,4. The text is not empty here, so a non-blank
        // is always found.
        const int col = static_cast<int>(line.find_first_not_of(' ')) + 1;
        source.push_back("        pnc " + BasicString(text) + "," + std::to_string(row) + "," +
                         std::to_string(col) + ",fg,bg");
    }
    source.push_back("  end sub ' " + name);
    return CrlfText(source);
}

bool IsSubName(std::string_view name)
{
    if (name.empty() || name.size() > 8)
        return false;
    for (const char ch : name)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')))
            return false;
    return true;
}

} // namespace zorbix
