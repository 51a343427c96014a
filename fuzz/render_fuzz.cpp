// An arbitrary screen file as every picture render makes of it. Its bytes may hold control
// codes, and its record 26 (here also the title) any bytes: the text must stay 25 lines
// without a control character, the ANSI art its fixed frame with nothing in the lines that
// a viewer would act on, the page's title must not open a tag, and the PNG must render.
#include <cstddef>
#include <cstdint>
#include <string>

#include "export/picture.h"
#include "export/png_picture.h"
#include "formats/screen_file.h"

namespace {

void Require(bool ok)
{
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorbix;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ScreenFileText screen = SplitScreenFile(bytes);
    const std::string title = bytes.size() > 2000 ? bytes.substr(2000, 80) : screen.database_name;

    const std::string text = TextPicture(screen);
    int lines = 0;
    for (char ch : text) {
        lines += ch == '\n';
        Require(ch == '\n' || static_cast<uint8_t>(ch) >= 32);
    }
    Require(lines == 25);

    const std::string ansi = AnsiPicture(screen, title, "20260101");
    const std::string head = "\x1b[0;37;44m";
    constexpr size_t kLine = 3 + 80 + 3 + 2;
    Require(ansi.size() == head.size() + 25 * kLine + 4 + 1 + 128);
    for (size_t row = 0; row < 25; ++row) {
        const std::string line = ansi.substr(head.size() + row * kLine, kLine);
        Require(line.substr(0, 3) == "\x1b[s" && line.substr(83) == "\x1b[u\r\n");
        for (size_t i = 3; i < 83; ++i)
            Require(!AnsiBlanks(static_cast<uint8_t>(line[i])));
    }
    Require(ansi.compare(ansi.size() - 128, 7, "SAUCE00") == 0);

    const std::string html = HtmlPicture(screen, title, nullptr);
    const size_t open = html.find("<title>") + 7;
    const size_t close = html.find("</title>");
    Require(html.substr(open, close - open).find('<') == std::string::npos);

    const std::string png = PngPicture(screen);
    Require(png.compare(0, 4, "\x89PNG") == 0);
    return 0;
}
