/*
 * Judges names by their text alone, without touching the disk: one check hands back a message for
 * typed names, the other a yes or no for the 8.3 form.
 */
#include "platform/names.h"

#include <cstring>

namespace zorbix {
namespace {

bool IsDosChar(char ch)
{
    // strchr also matches the zero that ends its list, so '\0' is ruled out first.
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           (ch != '\0' && std::strchr("_-$~!#%&@", ch) != nullptr);
}

bool AllDos(const std::string& text)
{
    for (const char ch : text)
        if (!IsDosChar(ch))
            return false;
    return true;
}

} // namespace

std::string TypedNameFault(const std::string& name)
{
    if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
        return "a name may not hold /, \\ or .. (files are written in the current folder)";
    return "";
}

bool IsDosName(const std::string& name)
{
    const size_t dot = name.find('.');
    // "A.B.C" splits at the first dot, leaving "B.C", whose dot AllDos refuses.
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    return !base.empty() && base.size() <= 8 && extension.size() <= 3 && AllDos(base) &&
           AllDos(extension);
}

} // namespace zorbix
