#include "ui/notice_box.h"

#include "formats/text.h"
#include "ui/msg_box.h"
#include "ui/msg_line.h"

namespace zorbix {
namespace {

constexpr size_t kMaxLine = 76; // a message box line with its frame and margins fills 80 columns
constexpr size_t kMaxLines = 17;   // with the two closing lines, as many as fit the screen

} // namespace

void NoticeBox(Console& console, std::array<std::string, 21>& dg, const std::string& text)
{
    int n = 0;
    for (const std::string& line : WordWrap(text, kMaxLine, kMaxLines))
        dg[++n] = line;
    dg[++n] = "";
    dg[++n] = "Press any key to continue";
    MsgBox(console, dg, n, {.border = 3, .frame = {0, 15}, .text = {0, 7}});
}

} // namespace zorbix
