// The HTML picture as a browser draws it: headless Chromium takes a screenshot of the page
// that `zorbix render --to html` wrote, and the box's vertical lines and a run of blocks must
// be solid, with no seam of the background between rows or between cells.
#include <cstdlib>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/missing_tool.h"
#include "support/temp_dir.h"

namespace zorbix::test {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb kBlue{0x00, 0x00, 0xAA}, kGrey{0xAA, 0xAA, 0xAA};

int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

Picture ReadPng(const std::string& path)
{
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0)
        return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        picture.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    return picture;
}

// "" when the browser is there, else what is missing.
std::string BrowserMissing()
{
    int status = 0;
    Shell("command -v chromium >/dev/null 2>&1", &status);
    if (status != 0)
        return "Chromium is not installed (scripts/bootstrap.sh test installs it)";
    Shell("test -e /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", &status);
    if (status != 0)
        return "DejaVu Sans Mono is not installed (scripts/bootstrap.sh test installs it)";
    return "";
}

std::string ScreenFile(const std::vector<std::pair<int, std::string>>& lines)
{
    std::string cells(80 * 25, ' ');
    for (const auto& [row, text] : lines)
        cells.replace(static_cast<size_t>((row - 1) * 80), text.size(), text);
    std::string name = "SAMPLE.FLD";
    name.resize(80, ' ');
    return cells + name;
}

TEST(HtmlInABrowser, BoxLinesAndBlocksHaveNoSeams)
{
    SKIP_WHEN_MISSING(BrowserMissing());
    TempDir dir;
    // A double box from row 2 to 13 with a single line inside it at column 8, a 2-row run of
    // full blocks (a placeholder) and the three shades.
    std::vector<std::pair<int, std::string>> lines = {
        {2, "    \xC9" + std::string(20, '\xCD') + "\xBB"},
        {13, "    \xC8" + std::string(20, '\xCD') + "\xBC"},
        {16, std::string(9, ' ') + std::string(30, '\xDB')},
        {17, std::string(9, ' ') + std::string(30, '\xDB')},
        {19, std::string(9, ' ') + std::string(10, '\xB0') + std::string(10, '\xB1') +
                 std::string(10, '\xB2')},
    };
    for (int row = 3; row <= 12; ++row)
        lines.push_back({row, "    \xBA  \xB3" + std::string(17, ' ') + "\xBA"});
    WriteFile("SEAMS.SCR", ScreenFile(lines));
    int status = 0;
    const std::string rendered = Shell(std::string(ZORBIX_BIN) + " render SEAMS.SCR --to html 2>&1", &status);
    ASSERT_EQ(status, 0) << rendered;
    const std::string shot = Shell(
        "timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars "
        "--no-first-run --force-device-scale-factor=1 --window-size=1000,600 --user-data-dir=" +
            dir.Path() + "/profile --screenshot=" + dir.Path() + "/shot.png file://" + dir.Path() +
            "/SEAMS.html 2>&1",
        &status);
    ASSERT_EQ(status, 0) << shot;
    const Picture picture = ReadPng(dir.Path() + "/shot.png");
    ASSERT_GT(picture.width, 0) << shot;

    // The grid is the blue rectangle: 80 x 25 cells.
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) == kBlue) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    ASSERT_GT(right, left) << "no blue grid in the screenshot";
    const double cell_w = (right - left) / 80.0, cell_h = (bottom - top) / 25.0;
    const auto x_of = [&](int col) { return static_cast<int>(left + (col - 1) * cell_w); };
    const auto y_of = [&](int row) { return static_cast<int>(top + (row - 1) * cell_h); };
    const auto greyish = [&](Rgb p) { return Distance(p, kGrey) < Distance(p, kBlue); };

    // Each stroke of the lines, found half-way down, runs unbroken from row 3 to row 12.
    for (const int col : {5, 8, 26}) {
        SCOPED_TRACE("the vertical line of column " + std::to_string(col));
        const int middle = y_of(7) + static_cast<int>(cell_h / 2);
        std::vector<int> strokes;
        for (int x = x_of(col); x < x_of(col + 1); ++x)
            if (greyish(picture.At(x, middle)))
                strokes.push_back(x);
        ASSERT_FALSE(strokes.empty());
        for (const int x : strokes) {
            int seams = 0, first = -1;
            for (int y = y_of(3); y < y_of(13); ++y) {
                if (!greyish(picture.At(x, y))) {
                    ++seams;
                    first = first < 0 ? y : first;
                }
            }
            EXPECT_EQ(seams, 0) << "pixel column " << x << ", first at row " << first;
        }
    }
    // The blocks are one solid grey, seams of a blend too, inside their outer edge.
    int off = 0, first_x = -1, first_y = -1;
    for (int y = y_of(16) + 1; y < y_of(18) - 1; ++y) {
        for (int x = x_of(10) + 1; x < x_of(40) - 1; ++x) {
            if (Distance(picture.At(x, y), kGrey) > 12 && off++ == 0) {
                first_x = x;
                first_y = y;
            }
        }
    }
    EXPECT_EQ(off, 0) << "pixels off the blocks' grey, the first at " << first_x << "," << first_y
                      << " (cells " << cell_w << " x " << cell_h << " px)";
}

} // namespace
} // namespace zorbix::test
