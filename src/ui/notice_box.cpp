#include "ui/notice_box.h"

#include <vector>

#include "formats/text.h"
#include "ui/msg_box.h"
#include "ui/msg_line.h"

namespace zorbix {
namespace {

constexpr size_t kMaxLine = 76;  // a message box line with its frame and margins fills 80 columns
constexpr size_t kMaxLines = 17; // with the two closing lines, as many as fit the screen

} // namespace

void NoticeBox(Console& console, const std::string& text)
{
    std::vector<std::string> lines = WordWrap(text, kMaxLine, kMaxLines);
    lines.emplace_back();
    lines.emplace_back("Press any key to continue");
    MsgBox(console, lines, {.border = 3, .frame = {0, 15}, .text = {0, 7}});
}

} // namespace zorbix
