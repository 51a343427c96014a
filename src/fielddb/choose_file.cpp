#include "fielddb/choose_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "fieldedit/dialog_box.h"
#include "formats/cp437.h"
#include "formats/text.h"
#include "platform/files.h"
#include "ui/msg_box.h"
#include "ui/msg_line.h"
#include "ui/notice_box.h"

namespace zorbix {
namespace {

constexpr int kListRows = 10;

// A file name as the screen's characters: UTF-8 characters that CP437 has become their
// codes, anything else (a character CP437 lacks, a byte that is not UTF-8, a control
// character) a "?", so that no name shows as garbled bytes.
std::string ScreenName(const std::string& name)
{
    std::string shown;
    for (size_t i = 0; i < name.size();) {
        const std::optional<Utf8Char> ch = DecodeUtf8(name, i);
        if (!ch) {
            shown += '?';
            ++i;
            continue;
        }
        i += ch->length;
        const char32_t cp = ch->code_point;
        if (cp >= 32 && cp < 127) {
            shown += static_cast<char>(cp);
        } else {
            const std::optional<uint8_t> code = cp >= 128 ? UnicodeToCp437(cp) : std::nullopt;
            shown += code ? static_cast<char>(*code) : '?';
        }
    }
    return shown;
}

// "SAMPLE.FLD" gives "SAMPLE  .FLD": the base widened to 8, so names sort before extensions.
std::string ListEntry(const std::string& file_name)
{
    const std::string name = ScreenName(file_name);
    const size_t dot = name.find('.');
    if (dot == std::string::npos)
        return name + ".";
    std::string base = name.substr(0, dot);
    if (base.size() < 8)
        base.resize(8, ' ');
    return base + name.substr(dot);
}

} // namespace

void SortList(std::span<std::string> list, int n)
{
    if (list.empty())
        return;
    n = std::clamp(n, 0, static_cast<int>(list.size()) - 1);
    // Equal entries are names that show alike (a name cut or made readable). Stable, they stay
    // in the directory's order, the order in which ChooseFile maps a choice back to its file.
    std::stable_sort(list.begin() + 1, list.begin() + n + 1);
}

std::string ChooseFile(Console& console, const std::string& asked)
{
    std::string pattern = asked;
    if (pattern.empty()) {
        const std::string lines[] = {"Enter a file specification:", ""};
        pattern = DialogBox(console,
                            {.lines_above = 1,
                             .field_length = 12,
                             .frame = {0, 7},
                             .text = {0, 7},
                             .placement = Placement::Centre},
                            lines, "*.*", "")
                      .text;
    }
    const size_t dot = pattern.find('.');
    const size_t name_part = dot == std::string::npos ? pattern.size() : dot;
    const size_t extension_part = dot == std::string::npos ? 0 : pattern.size() - dot - 1;
    if (pattern.empty() || name_part > 8 || extension_part > 3) {
        NoticeBox(console, "You didn't enter a valid file specification.");
        return "";
    }

    // One reading of the directory serves both the count and the list.
    std::vector<std::string> names = ListFiles(pattern);
    const int n = static_cast<int>(names.size());
    if (n == 0) {
        NoticeBox(console, "No files could be found.");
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
    const std::vector<std::string> sorted = list;
    const std::optional<size_t> chosen =
        SelectFromList(console, std::span(list).subspan(1), std::min(n, kListRows), width,
                       {.colors = {0, 7}, .highlight_bg = 4}, ListEscape::Cancels);
    if (!chosen)
        return ""; // Esc: nothing chosen
    const int index = static_cast<int>(*chosen) + 1;
    // The entry's own file, not its blank-stripped text: a name may hold blanks, and two
    // names may show alike; equal entries keep the order of the names behind them.
    const int earlier = static_cast<int>(
        std::count(sorted.begin() + 1, sorted.begin() + index, sorted[static_cast<size_t>(index)]));
    int seen = 0;
    for (const std::string& name : names)
        if (ListEntry(name) == sorted[static_cast<size_t>(index)] && seen++ == earlier)
            return name.find('.') == std::string::npos ? name + "." : name;
    return "";
}

} // namespace zorbix
