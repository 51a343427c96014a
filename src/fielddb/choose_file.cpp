#include "fielddb/choose_file.h"

#include <algorithm>
#include <vector>

#include "fieldedit/dialog_box.h"
#include "platform/files.h"
#include "ui/msg_box.h"
#include "ui/msg_line.h"
#include "ui/notice_box.h"

namespace zorbix {
namespace {

constexpr int kListRows = 10;

// "SAMPLE.FLD" gives "SAMPLE  .FLD": the base widened to 8, so names sort before extensions.
std::string ListEntry(const std::string& name)
{
    const size_t dot = name.find('.');
    if (dot == std::string::npos)
        return name + ".";
    std::string base = name.substr(0, dot);
    if (base.size() < 8)
        base.resize(8, ' ');
    return base + name.substr(dot);
}

} // namespace

int CountFiles(const std::string& spec) { return static_cast<int>(ListFiles(spec).size()); }

void SortList(std::span<std::string> list, int n)
{
    n = std::clamp(n, 0, static_cast<int>(list.size()) - 1);
    struct Range {
        int low, high;
    };
    std::array<Range, 30> pending{};
    int top = 0;
    pending[top++] = {1, n};
    while (top > 0) {
        auto [low, high] = pending[--top];
        while (low < high) {
            const std::string pivot = list[Half(low + high)];
            int i = low, j = high;
            while (i <= j) {
                while (list[i] < pivot)
                    ++i;
                while (pivot < list[j])
                    --j;
                if (i <= j) {
                    std::swap(list[i], list[j]);
                    ++i;
                    --j;
                }
            }
            if (i < high) {
                if (top < static_cast<int>(pending.size()))
                    pending[top++] = {i, high};
                else // no room for another pending range: sort this one at once
                    std::sort(list.begin() + i, list.begin() + high + 1);
            }
            high = j;
        }
    }
}

std::string ChooseFile(Console& console, std::array<std::string, 21>& dg, std::string& spec)
{
    if (spec.empty()) {
        dg[1] = "Enter a file specification:";
        dg[2] = "";
        spec = "*.*";
        std::string format;
        int Exk = 0;
        DialogBox(console, dg, 1, 1, 12, 0, 7, 0, 7, 1, spec, format, Exk);
    }
    const size_t dot = spec.find('.');
    const size_t name_part = dot == std::string::npos ? spec.size() : dot;
    const size_t extension_part = dot == std::string::npos ? 0 : spec.size() - dot - 1;
    if (spec.empty() || name_part > 8 || extension_part > 3) {
        NoticeBox(console, dg, "You didn't enter a valid file specification.");
        return "";
    }

    // One reading of the directory serves both the count and the list.
    std::vector<std::string> names = ListFiles(spec);
    const int n = static_cast<int>(names.size());
    if (n == 0) {
        NoticeBox(console, dg, "No files could be found.");
        return "";
    }

    std::vector<std::string> list(static_cast<size_t>(n) + 1);
    int width = 12;
    for (int i = 1; i <= n; ++i) {
        list[i] = ListEntry(names[i - 1]);
        width = std::max(width, static_cast<int>(list[i].size()));
    }
    width = std::min(width, 70); // longer names than DOS knew: as wide as the screen allows
    SortList(list, n);
    const std::vector<std::string> sorted = list; // the pick list pads its entries
    const int index = SelectFromList(console, list, n, std::min(n, kListRows), width, 0, 7, 4);
    if (index < 1 || index > n)
        return "";
    // The entry's own file, not its blank-stripped text: a name may hold blanks.
    for (const std::string& name : names)
        if (ListEntry(name) == sorted[index])
            return name.find('.') == std::string::npos ? name + "." : name;
    return "";
}

} // namespace zorbix
