// The text art that today's tools write, imported: each tool is run on the spot, and the
// design must hold the cells that the test reads from the tool's own output through the PC
// table, as a terminal would show them (colours and styles aside).
#include <gtest/gtest.h>
#include <png.h>

#include "formats/cp437.h"
#include "formats/narrow_glyph.h"
#include "formats/text.h"
#include "run_binary.h"
#include "support/missing_tool.h"
#include "support/placeholder.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::ReadFile;
using test::Shell;

test::Ran Zorbix(const std::vector<std::string>& args)
{
    return test::RunBinary(ZORBIX_PATH, args);
}

std::string Missing(const std::string& tool)
{
    int status = 0;
    Shell("command -v " + tool + " >/dev/null 2>&1", &status);
    return status == 0 ? "" : tool + " is missing (scripts/bootstrap.sh test installs it)";
}

struct Cells {
    std::map<int, std::string> lines;
    int look_alikes = 0; // characters the PC lacks
};

// What `art` shows, a tool's output of text, SGR and line ends: each character's PC code,
// or the look-alike of one the PC lacks.
Cells CellsOf(const std::string& art, bool utf8)
{
    Cells cells;
    int row = 1, col = 1;
    for (size_t at = 0; at < art.size();) {
        const auto byte = static_cast<uint8_t>(art[at]);
        if (byte == 0x1b && at + 1 < art.size() && art[at + 1] == '[') {
            at += 2;
            while (at < art.size() && !(art[at] >= 0x40 && art[at] <= 0x7E))
                ++at;
            ++at;
            continue;
        }
        if (byte == '\r' || byte == '\n') {
            row += byte == '\n';
            col = 1;
            ++at;
            continue;
        }
        char32_t cp = byte;
        size_t length = 1;
        if (utf8 && byte >= 0x80) {
            const std::optional<Utf8Char> ch = DecodeUtf8(art, at);
            if (!ch)
                throw std::runtime_error("the tool wrote no UTF-8");
            cp = ch->code_point;
            length = ch->length;
        }
        at += length;
        std::optional<uint8_t> code = utf8 && cp >= 0x80 ? GlyphToCp437(cp) : uint8_t(cp);
        if (!code) {
            ++cells.look_alikes;
            if (!(code = LookAlikeCp437(cp)))
                continue;
        }
        if (row <= 25 && col <= 80) {
            std::string& line = cells.lines[row];
            line.resize(static_cast<size_t>(std::max<int>(col, static_cast<int>(line.size()))),
                        ' ');
            line[static_cast<size_t>(col - 1)] = static_cast<char>(*code);
        }
        ++col;
    }
    return cells;
}

// A picture of a red disc and a blue bar on white, for chafa.
void WriteShapes(const std::string& name)
{
    constexpr int kWidth = 64, kHeight = 32;
    std::vector<uint8_t> rgb;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool disc = (x - 20) * (x - 20) + (y - 16) * (y - 16) < 100;
            const bool bar = x > 40 && x < 60 && y > 5 && y < 28;
            const uint8_t pixel[3] = {static_cast<uint8_t>(disc || !bar ? 255 : 0),
                                      static_cast<uint8_t>(disc || bar ? 0 : 255),
                                      static_cast<uint8_t>(disc ? 0 : 255)};
            rgb.insert(rgb.end(), pixel, pixel + 3);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    ASSERT_NE(png_image_write_to_file(&image, name.c_str(), 0, rgb.data(), 0, nullptr), 0);
}

TEST(TextArt, EachToolsOutputImportsAsItsCells)
{
    struct Case {
        const char* tool;
        std::string command; // writes the picture to standard output
        std::string picture; // the file import reads
        bool utf8;           // the tool writes UTF-8
        std::vector<std::string> options;
        std::vector<std::string> notes; // what import says, in order
    };
    const std::string colours = "the colours of the picture were dropped";
    const std::string bold = "the bold and blinking of the picture were dropped";
    const Case cases[] = {
        {"figlet", "figlet Ok", "FIG.txt", false, {}, {}},
        {"figlet", "figlet -f banner Zorbix", "BANNER.txt", false, {}, {}},
        {"toilet", "toilet -f mono9 Ok", "MONO.txt", true, {}, {}},
        {"toilet", "toilet -f mono9 --export ansi Ok", "EXPORT.ans", false, {}, {}},
        {"toilet", "toilet --metal -f mono9 Ok", "METAL.ans", true, {}, {colours, bold}},
        {"toilet",
         "toilet --gay -f future Ok",
         "FUTURE.ans",
         true,
         {"--approximate"},
         {colours, bold, "characters that have no PC character became look-alikes"}},
        {"chafa",
         "chafa --format symbols --colors 16 --size 80x24 --symbols vhalf+solid+space shapes.png",
         "HALVES.ans",
         true,
         {},
         {colours}},
        {"chafa",
         "chafa --format symbols --colors 16 --size 80x24 shapes.png",
         "SHAPES.ans",
         true,
         {"--approximate"},
         {colours, "characters that have no PC character became look-alikes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SKIP_WHEN_MISSING(Missing(c.tool));
        test::TempDir dir;
        WriteShapes("shapes.png");
        int status = -1;
        const std::string art = Shell(c.command + " 2>/dev/null", &status);
        ASSERT_EQ(status, 0);
        test::WriteFile(c.picture, art);

        std::vector<std::string> args = {"import",  c.picture,    "-o",
                                         "ART.SCR", "--database", "SAMPLE.FLD"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const test::Ran ran = Zorbix(args);
        ASSERT_EQ(ran.status, 0) << ran.err;
        const Cells cells = CellsOf(art, c.utf8);
        EXPECT_FALSE(cells.lines.empty());
        EXPECT_EQ(ReadFile("ART.SCR"), test::ScreenBytes(cells.lines, "SAMPLE.FLD"));

        // Only the notes asked for, then the check's word on the missing database.
        size_t at = 0;
        for (const std::string& note : c.notes) {
            const size_t found = ran.err.find("zorbix: note: ", at);
            ASSERT_NE(found, std::string::npos) << ran.err;
            EXPECT_NE(ran.err.find(note, found), std::string::npos) << ran.err;
            at = ran.err.find('\n', found) + 1;
        }
        EXPECT_EQ(ran.err.find("zorbix: note:", at), std::string::npos) << ran.err;
        if (c.options.empty())
            EXPECT_EQ(cells.look_alikes, 0);
        else
            EXPECT_NE(ran.err.find("note: " + std::to_string(cells.look_alikes) +
                                   " characters that have no PC character"),
                      std::string::npos)
                << ran.err;
    }
}

} // namespace
} // namespace zorbix
