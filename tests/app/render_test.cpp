/*
 * Runs the zorbix binary's render and gensub commands on small screen files and compares exit
 * status, both output streams and the written files with expectations built by hand. Each test
 * starts with a temporary folder, on its own or inside RenderFixture, and then uses relative
 * paths. kLines is the design shared by the fixture and the expectation builders, so a change to
 * it must be carried into ExpectedText, the column numbers of the HTML test and the pixel
 * positions of the picture tests. PNG output and the converted ANSI art are decoded to pixels by
 * Pixels, so those tests judge what a viewer would show.
 */
#include <ansilove.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/time.h>

#include "platform/files.h"
#include "recfield/recfield_lib.h"
#include "run_binary.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::RunBinary;
using test::WriteFile;

// A small design with what a picture can get wrong: box characters, HTML's special
// characters, a placeholder, an escape byte, character 255, zero bytes and column 80.
const std::map<int, std::string> kLines = {
    {1, "\xC9" + std::string(78, '\xCD') + "\xBB"},
    {3, "         Name: <A&B> \"q\""},
    {5, std::string(21, ' ') + std::string(10, '\xDB')},
    {9, "a\x1b[31mb"},
    {11, "x\xFF"},
    {13, std::string("\0\0y", 3)},
    {25, std::string(79, ' ') + "z"},
};

// Pads a design row with blanks to the full 80 columns; a row absent from kLines is all blanks.
// Control and zero bytes stay as they are, so each caller puts in what its format shows for them.
std::string Line80(int row)
{
    std::string line = kLines.count(row) ? kLines.at(row) : "";
    line.resize(80, ' ');
    return line;
}

// The fixture in work/, a decoy in outside/ whose bytes must never change.
struct RenderFixture {
    // The member dir is built before this body runs and destroyed after the destructor's body, so
    // the folder exists for both.
    RenderFixture()
    {
        fs::create_directory("work");
        fs::create_directory("outside");
        // Record 26 of the screen file names SAMPLE.FLD, which CreateDatabase makes below in the
        // same folder; --fields depends on that pairing.
        WriteFile("work/DESIGN.SCR", test::ScreenBytes(kLines, "SAMPLE.FLD"));
        // Width 10 from column 22 covers columns 22 to 31, the ten full blocks that kLines puts
        // after 21 blanks in row 5.
        FieldDefinition tel;
        tel.name = "TEL";
        tel.format = "##########";
        tel.row = 5;
        tel.col = 22;
        // The name needs escaping in HTML, both in an attribute and in a table cell. Its columns
        // 40 to 42 lie in the blank part of row 3, whose text ends at column 24.
        FieldDefinition odd;
        odd.name = "A&B<C>";
        odd.format = "###";
        odd.row = 3;
        odd.col = 40;
        // No row or column is set, so this field has no place on the screen and the HTML test
        // expects no trace of it.
        FieldDefinition unplaced;
        unplaced.name = "NOWHERE";
        unplaced.format = "####";
        CreateDatabase("work/SAMPLE", {tel, odd, unplaced});
        // Copied from tel to keep a valid position: if this field file were ever used, SECRETFIELD
        // would show up in the output and the test would notice.
        FieldDefinition secret = tel;
        secret.name = "SECRETFIELD";
        CreateDatabase("outside/SECRET", {secret});
        WriteFile("outside/decoy.txt", "decoy bytes\n");
        decoy_fld = ReadFile("outside/SECRET.FLD");
    }
    // Runs at the end of each test that uses the fixture, so every such test also checks that
    // nothing outside work/ was touched. Only EXPECT fits here, as ASSERT cannot be used in a
    // destructor.
    ~RenderFixture()
    {
        EXPECT_EQ(ReadFile("outside/decoy.txt"), "decoy bytes\n");
        EXPECT_EQ(ReadFile("outside/SECRET.FLD"), decoy_fld);
        // The five entries are decoy.txt and the files CreateDatabase wrote for SECRET. A test
        // that adds a file to outside/ must remove it before the fixture goes.
        EXPECT_EQ(std::distance(fs::directory_iterator("outside"), fs::directory_iterator()), 5);
    }
    test::TempDir dir;
    std::string decoy_fld;
};

// Builds the expected text picture: 25 lines, each ended by a newline, with the blanks at the end
// of a line dropped. A row without a case of its own is therefore just a newline.
std::string ExpectedText()
{
    std::string text = "\xE2\x95\x94";
    for (int i = 0; i < 78; ++i)
        text += "\xE2\x95\x90";
    text += "\xE2\x95\x97\n";
    for (int row = 2; row <= 25; ++row) {
        switch (row) {
        case 3: text += "         Name: <A&B> \"q\""; break;
        case 5:
            text += std::string(21, ' ');
            for (int i = 0; i < 10; ++i)
                text += "\xE2\x96\x88";
            break;
        case 9: text += "a\xE2\x86\x90[31mb"; break; // the escape byte is the glyph <-
        case 11: text += "x\xC2\xA0"; break;         // 255 is a no-break space, kept
        // The two zero bytes in front of the y come out as blanks; they are kept because they are
        // not at the end of the line.
        case 13: text += "  y"; break;
        case 25: text += std::string(79, ' ') + "z"; break;
        }
        text += "\n";
    }
    return text;
}

// Text is the format when --to is missing, and the file lands beside the input with nothing
// printed. With "-o -" the same bytes go to standard output instead.
TEST(Render, TextIsTheDesignLinesInUtf8)
{
    RenderFixture f;
    const test::Ran ran = RunBinary(ZORBIX_PATH, {"render", "work/DESIGN.SCR"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(ReadFile("work/DESIGN.txt"), ExpectedText());

    const test::Ran to_stdout = RunBinary(ZORBIX_PATH, {"render", "work/DESIGN.SCR", "-o", "-"});
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_EQ(to_stdout.out, ExpectedText());
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
// The same two colours that the HTML test looks for as #AAAAAA and #0000AA.
const Rgb kWhite{0xAA, 0xAA, 0xAA}, kBlue{0x00, 0x00, 0xAA};

// A PNG's pixels as RGB, read back with libpng.
struct Pixels {
    // On a failed decode width and height stay 0, so a test must assert the size before it calls
    // At or Cell, which do not check their range.
    explicit Pixels(const std::string& png)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0)
            return;
        // The format has to be set before PNG_IMAGE_SIZE, which computes the buffer from it: three
        // bytes a pixel, so 720 x 400 needs 864000.
        image.format = PNG_FORMAT_RGB;
        rgb.resize(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means rows packed without gaps, which the index computed in At relies
        // on.
        if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0)
            return;
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
    }
    Rgb At(int x, int y) const
    {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Pixel (x, y) of the 9 x 16 cell of design row `row`, column `col`.
    Rgb Cell(int row, int col, int x, int y) const
    {
        // Rows and columns count from 1, pixels inside the cell from 0. Cell(5, 22, 4, 8) is x =
        // 21 * 9 + 4 = 193 and y = 4 * 16 + 8 = 72.
        return At((col - 1) * 9 + x, (row - 1) * 16 + y);
    }
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Checks the ANSI file twice: byte by byte against a body and SAUCE record worked out here, then
// as the picture that libansilove makes of it.
TEST(Render, AnsiIsCp437InWhiteOnBlueWithItsSauceRecord)
{
    RenderFixture f;
    // 2021-03-04 12:00 UTC: the record carries the screen file's date.
    const timeval times[2] = {{1614859200, 0}, {1614859200, 0}};
    // Must come before the render, which reads the date. Noon UTC is the same calendar day in
    // every time zone less than twelve hours away.
    ASSERT_EQ(utimes("work/DESIGN.SCR", times), 0);
    const test::Ran ran = RunBinary(ZORBIX_PATH, {"render", "work/DESIGN.SCR", "--to", "ansi"});
    EXPECT_EQ(ran.status, 0) << ran.err;

    // Resets the attributes, then sets foreground 37 (white) and background 44 (blue) once for the
    // whole picture.
    std::string body = "\x1b[0;37;44m";
    for (int row = 1; row <= 25; ++row) {
        std::string line = Line80(row);
        if (row == 9)
            line[1] = ' '; // a control byte would act on the viewer: a blank
        if (row == 13)
            line[0] = line[1] = ' ';
        // The cursor is saved before the 80 characters and restored after them, so CR LF always
        // starts from the row just written. Without that, a viewer that wraps after column 80
        // would move down twice and leave an empty line.
        body += "\x1b[s" + line + "\x1b[u\r\n";
    }
    body += "\x1b[0m";
    const std::string ansi = ReadFile("work/DESIGN.ans");
    // After the body come one 0x1A byte, the end-of-file mark, and the 128-byte record. This is an
    // ASSERT because the substr calls below need that length.
    ASSERT_EQ(ansi.size(), body.size() + 1 + 128);
    EXPECT_EQ(ansi.substr(0, body.size()), body);
    EXPECT_EQ(ansi[body.size()], '\x1a');
    const std::string sauce = ansi.substr(body.size() + 1);
    EXPECT_EQ(sauce.substr(0, 7), "SAUCE00");
    EXPECT_EQ(sauce.substr(7, 35), "DESIGN.SCR" + std::string(25, ' '));
    EXPECT_EQ(sauce.substr(42, 40), std::string(40, ' ')); // author, group
    EXPECT_EQ(sauce.substr(82, 8), "20210304");
    // The cast to uint8_t stops a byte above 0x7F from being sign-extended where char is signed,
    // which would spoil the sums of shifted bytes below.
    const auto byte = [&](size_t i) {
        return static_cast<unsigned>(static_cast<uint8_t>(sauce[i]));
    };
    // The size is stored low byte first and leaves out the 0x1A. Here the body is 10 + 25 * 88 + 4
    // = 2214 bytes, or 0x08A6, so byte 90 is 0xA6 and byte 91 is 0x08.
    EXPECT_EQ(byte(90) | byte(91) << 8 | byte(92) << 16 | byte(93) << 24, body.size());
    EXPECT_EQ(byte(94), 1u); // character
    EXPECT_EQ(byte(95), 1u); // ANSi
    EXPECT_EQ(byte(96) | byte(97) << 8, 80u);
    EXPECT_EQ(byte(98) | byte(99) << 8, 25u);
    EXPECT_EQ(sauce.substr(106, 7), "IBM VGA");

    // An ANSI-art converter shows it at its size: 25 rows, full lines painted blue, no
    // extra line after a line of 80 characters.
    ansilove_ctx ctx{};
    ansilove_options options{};
    ASSERT_EQ(ansilove_init(&ctx, &options), 0);
    ASSERT_EQ(ansilove_loadfile(&ctx, "work/DESIGN.ans"), 0);
    options.columns = 80;
    // Nine pixels a character give a width of 80 * 9 = 720; 25 rows of 16 give the height of 400.
    options.bits = 9;
    ASSERT_EQ(ansilove_ansi(&ctx, &options), 0);
    // Pixels decodes into its own buffer, so the context can be cleaned up right after this.
    const Pixels shown(std::string(reinterpret_cast<const char*>(ctx.png.buffer),
                                   static_cast<size_t>(ctx.png.length)));
    ansilove_clean(&ctx);
    EXPECT_EQ(shown.width, 720);
    // Fatal, unlike the width check: a failed decode leaves both at 0, and the Cell calls below
    // would then read outside the pixels.
    ASSERT_EQ(shown.height, 400);
    EXPECT_EQ(shown.Cell(5, 22, 4, 8), kWhite);
    // Column 80 of rows that end in blanks must be painted too, which shows that the blanks are
    // written out and not cut off.
    EXPECT_EQ(shown.Cell(5, 80, 4, 8), kBlue);
    EXPECT_EQ(shown.Cell(24, 80, 4, 8), kBlue);
    int z_pixels = 0; // the z in row 25, column 80
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 9; ++x)
            z_pixels += shown.Cell(25, 80, x, y) == kWhite;
    // A lower bound is enough to show that the z is drawn in the last cell, without tying the test
    // to the exact shape of the glyph.
    EXPECT_GT(z_pixels, 10);
}

// ANSI viewers draw the control codes as the PC's glyphs, but for those a viewer or a
// terminal acts on: those are blanks, every other glyph stays the design's byte.
TEST(Render, AnsiKeepsThePcGlyphsButTheBytesAViewerActsOn)
{
    // Row 2 holds 40 bytes: codes 1 to 31, then 127, then 0 and a few glyphs followed by plain
    // text. Row 1 stays blank, so the picture also starts with an ordinary row.
    test::TempDir dir;
    std::string glyphs;
    for (int code = 1; code < 32; ++code)
        glyphs += static_cast<char>(code);
    glyphs += '\x7F';
    glyphs += std::string("\0", 1) + "\x03\x10\x7F end"; // 0 too, and the hearts of a user
    WriteFile("G.SCR", test::ScreenBytes({{2, glyphs}}, "G.FLD"));
    const test::Ran ran = RunBinary(ZORBIX_PATH, {"render", "G.SCR", "--to", "ansi", "-o", "-"});
    ASSERT_EQ(ran.status, 0) << ran.err;

    // 1-6, 16-25, 28-31 and 127 as they are; 0, 7-15, 26 and 27 blanks.
    const std::string shown = std::string("\x01\x02\x03\x04\x05\x06") + "         " +
                              "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19" + "  " +
                              "\x1C\x1D\x1E\x1F\x7F" + " \x03\x10\x7F end";
    std::string line = shown;
    line.resize(80, ' ');
    const std::string blank(80, ' ');
    // The colour sequence, the blank row 1 and the row of glyphs make 10 + 2 * 88 = 186 bytes; the
    // offsets below count from there.
    const std::string expected = "\x1b[0;37;44m\x1b[s" + blank + "\x1b[u\r\n\x1b[s" + line +
                                 "\x1b[u\r\n";
    ASSERT_GE(ran.out.size(), expected.size());
    EXPECT_EQ(ran.out.substr(0, expected.size()), expected);
    for (int row = 3; row <= 25; ++row) {
        // A row takes 88 bytes: 3 to save the cursor, 80 characters, 3 to restore it and 2 for CR
        // LF. Row 4 thus starts at 186 + 88 = 274.
        const size_t at = expected.size() + static_cast<size_t>(row - 3) * 88;
        EXPECT_EQ(ran.out.substr(at, 88), "\x1b[s" + blank + "\x1b[u\r\n") << row;
    }
    // After the 23 rows from 3 to 25 come the four-byte reset and the 0x1A that ends the art.
    EXPECT_EQ(ran.out.substr(expected.size() + 23 * 88, 5), "\x1b[0m\x1a");
}

// For a UTF-8 terminal: the same picture with each PC glyph as its UTF-8 character, and a
// record that names no PC font.
TEST(Render, AnsiInUtf8IsTheSamePictureForATerminal)
{
    test::TempDir dir;
    std::string glyphs;
    for (int code = 1; code < 32; ++code)
        glyphs += static_cast<char>(code);
    // The explicit length 2 keeps the zero byte, which would otherwise end the literal. With it
    // the row has 31 + 2 + 9 = 42 characters.
    glyphs += std::string("\x7F\0", 2) + "\xC9\xCD\xBB\xB0\xDB\xE0\x82\xFF|";
    WriteFile("G.SCR", test::ScreenBytes({{1, glyphs}, {25, std::string(79, ' ') + "z"}}, "G.FLD"));
    const test::Ran ran =
        RunBinary(ZORBIX_PATH, {"render", "G.SCR", "--to", "ansi", "--utf8", "-o", "-"});
    ASSERT_EQ(ran.status, 0) << ran.err;

    // 0, 7-15, 26 and 27 blanks as in the PC's art; 255 the no-break space.
    std::string line = "☺☻♥♦♣♠         ►◄↕‼¶§▬↨↑↓  ∟↔▲▼⌂ ╔═╗░█αé\u00A0|";
    // The padding is counted in characters, 42 of them used. resize(80) as in Line80 would count
    // bytes, and most of these glyphs take two or three.
    line += std::string(80 - 42, ' ');
    const std::string blank(80, ' ');
    std::string body = "\x1b[0;37;44m\x1b[s" + line + "\x1b[u\r\n";
    for (int row = 2; row <= 24; ++row)
        body += "\x1b[s" + blank + "\x1b[u\r\n";
    body += "\x1b[s" + std::string(79, ' ') + "z\x1b[u\r\n\x1b[0m";
    ASSERT_EQ(ran.out.size(), body.size() + 1 + 128);
    EXPECT_EQ(ran.out.substr(0, body.size()), body);
    EXPECT_EQ(ran.out[body.size()], '\x1a');
    const std::string sauce = ran.out.substr(body.size() + 1);
    EXPECT_EQ(sauce.substr(0, 17), "SAUCE00G.SCR     ");
    const auto byte = [&](size_t i) {
        return static_cast<unsigned>(static_cast<uint8_t>(sauce[i]));
    };
    // The size in the record is in bytes of UTF-8, so it is more than the 2214 of the one-byte
    // form, while the width below is still 80 columns.
    EXPECT_EQ(byte(90) | byte(91) << 8 | byte(92) << 16 | byte(93) << 24, body.size());
    EXPECT_EQ(byte(94), 1u); // character
    EXPECT_EQ(byte(95), 1u); // ANSi
    EXPECT_EQ(byte(96) | byte(97) << 8, 80u);
    EXPECT_EQ(byte(98) | byte(99) << 8, 25u);
    // From offset 105 to the end of the record are the flags byte and the 22 bytes of the font
    // name, 23 in all.
    EXPECT_EQ(sauce.substr(105), std::string(23, '\0')) << "no flags, no font";

    // A wrong combination of options ends with status 2, unlike the status 1 for files that cannot
    // be read or written, and leaves no output file.
    const test::Ran other = RunBinary(ZORBIX_PATH, {"render", "G.SCR", "--to", "html", "--utf8"});
    EXPECT_EQ(other.status, 2);
    EXPECT_NE(other.err.find("--utf8 goes with --to ansi"), std::string::npos) << other.err;
    EXPECT_FALSE(fs::exists("G.html"));
}

// Whatever the size of the art, the record's size never holds ESC, which a terminal showing
// the record as text would act on.
TEST(Render, AnsiInUtf8KeepsEscOutOfItsRecord)
{
    test::TempDir dir;
    // The plain body is 2214 bytes, so 256 steps of one byte take the low byte of the size through
    // all its values. ESC, 0x1B, comes up at extra = 117: 2331 is 0x091B.
    for (int extra = 0; extra < 256; ++extra) { // é takes a byte more than the PC's one
        SCOPED_TRACE(extra);
        std::string text(std::min(extra, 80), '\x82');
        std::map<int, std::string> lines = {{1, text}};
        // Fills rows of 80 until the count is used up: 255 gives three full rows and 15 characters
        // in row 4.
        for (int row = 2, left = extra - 80; left > 0; ++row, left -= 80)
            lines[row] = std::string(std::min(left, 80), '\x82');
        WriteFile("E.SCR", test::ScreenBytes(lines, "E.FLD"));
        const test::Ran ran =
            RunBinary(ZORBIX_PATH, {"render", "E.SCR", "--to", "ansi", "--utf8", "-o", "-"});
        ASSERT_EQ(ran.status, 0);
        const std::string sauce = ran.out.substr(ran.out.size() - 128);
        ASSERT_NE(sauce[90], '\x1b');
        // The 0x1A stands just before the 128-byte record, so it is 129 bytes from the end.
        const size_t end = ran.out.size() - 129;
        EXPECT_EQ(ran.out[end], '\x1a');
        // Either spelling of the reset will do. The one without the 0 makes the body a byte
        // shorter, which turns a size of 2331 into 2330 and its low byte from 0x1B into 0x1A.
        EXPECT_TRUE(ran.out.compare(end - 4, 4, "\x1b[0m") == 0 ||
                    ran.out.compare(end - 3, 3, "\x1b[m") == 0);
    }
}

// Compares the start of the page and everything from the pre tag on exactly; of the style in
// between only the colours are checked.
TEST(Render, HtmlIsOnePageWithTheFieldsNamed)
{
    RenderFixture f;
    const std::string head = "<!DOCTYPE html>\n"
                             "<html lang=\"en\">\n"
                             "<head>\n"
                             "<meta charset=\"utf-8\">\n"
                             "<title>DESIGN.SCR</title>\n";
    std::string grid = "<pre class=\"screen\">";
    for (int row = 1; row <= 25; ++row) {
        std::string line;
        for (int col = 1; col <= 80; ++col) {
            // A field's span opens before its first column and closes after its last, start +
            // width - 1: 40 + 3 - 1 = 42 and 22 + 10 - 1 = 31.
            if (row == 3 && col == 40)
                line += "<span class=\"field\" title=\"A&amp;B&lt;C&gt;\">";
            if (row == 5 && col == 22)
                line += "<span class=\"field\" title=\"TEL\">";
            const char ch = Line80(row)[static_cast<size_t>(col - 1)];
            switch (static_cast<uint8_t>(ch)) {
            case '<': line += "&lt;"; break;
            case '>': line += "&gt;"; break;
            case '&': line += "&amp;"; break;
            case '"': line += "&quot;"; break;
            case 0: line += " "; break;
            // A page does not act on the escape byte once it is a character, so HTML shows the
            // glyph where the ANSI picture has a blank.
            case 0x1b: line += "\xE2\x86\x90"; break;
            case 0xC9: line += "\xE2\x95\x94"; break;
            case 0xCD: line += "\xE2\x95\x90"; break;
            case 0xBB: line += "\xE2\x95\x97"; break;
            case 0xDB: line += "\xE2\x96\x88"; break;
            case 0xFF: line += "\xC2\xA0"; break;
            default: line += ch;
            }
            if ((row == 3 && col == 42) || (row == 5 && col == 31))
                line += "</span>";
        }
        grid += line + "\n";
    }
    grid += "</pre>\n";
    // The field in row 3 comes before the one in row 5 although TEL was created first, and
    // NOWHERE, which has no position, gets no row.
    const std::string legend = "<table class=\"fields\">\n"
                               "<tr><th>Field</th><th>Row</th><th>Column</th><th>Width</th></tr>\n"
                               "<tr><td>A&amp;B&lt;C&gt;</td><td>3</td><td>40</td><td>3</td></tr>\n"
                               "<tr><td>TEL</td><td>5</td><td>22</td><td>10</td></tr>\n"
                               "</table>\n"
                               "</body>\n"
                               "</html>\n";

    // The form --to=html is used here on purpose beside the two-argument form of the other calls,
    // so both spellings are covered.
    const test::Ran ran =
        RunBinary(ZORBIX_PATH, {"render", "work/DESIGN.SCR", "--to=html", "--fields"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    const std::string html = ReadFile("work/DESIGN.html");
    EXPECT_EQ(html.substr(0, head.size()), head);
    ASSERT_NE(html.find("color: #AAAAAA; background: #0000AA;"), std::string::npos);
    const size_t grid_at = html.find("<pre");
    ASSERT_NE(grid_at, std::string::npos);
    EXPECT_EQ(html.substr(grid_at), grid + legend);

    // Without --fields: the same grid, no names, no legend.
    const test::Ran plain = RunBinary(
        ZORBIX_PATH, {"render", "work/DESIGN.SCR", "--to", "html", "-o", "work/plain.html"});
    EXPECT_EQ(plain.status, 0);
    const std::string page = ReadFile("work/plain.html");
    EXPECT_EQ(page.find("<span class=\"field\""), std::string::npos);
    EXPECT_EQ(page.find("<table"), std::string::npos);
    // The design's own text is escaped with or without --fields.
    EXPECT_NE(page.find("Name: &lt;A&amp;B&gt; &quot;q&quot;"), std::string::npos);
}

TEST(Render, PngShowsTheScreenInTheVgaFont)
{
    RenderFixture f;
    const test::Ran ran = RunBinary(ZORBIX_PATH, {"render", "work/DESIGN.SCR", "--to", "png"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const Pixels png(ReadFile("work/DESIGN.png"));
    ASSERT_EQ(png.width, 720);  // 80 cells of 9 pixels
    ASSERT_EQ(png.height, 400); // 25 rows of 16
    const auto cell = [&](int row, int col, int x, int y) { return png.Cell(row, col, x, y); };
    const Rgb white = kWhite, blue = kBlue;
    struct Case {
        const char* what;
        int row, col, x, y;
        Rgb colour;
    };
    const Case cases[] = {
        {"blank cell", 2, 40, 4, 8, blue},
        {"last row, last column blank", 25, 79, 4, 8, blue},
        {"full block, middle", 5, 22, 4, 8, white},
        {"full block, ninth column (as the VGA repeats it)", 5, 22, 8, 8, white},
        {"full block, top line", 5, 31, 0, 0, white},
        {"cell after the placeholder", 5, 32, 4, 8, blue},
        {"double line, ninth column joins the next cell", 1, 2, 8, 0, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rgb got = cell(c.row, c.col, c.x, c.y);
        EXPECT_EQ(got, c.colour) << got.r << "," << got.g << "," << got.b;
    }
    // A double horizontal line lights two rows of pixels across the whole cell, ninth
    // column included.
    int lit_rows = 0;
    for (int y = 0; y < 16; ++y)
        lit_rows += cell(1, 2, 0, y) == white && cell(1, 2, 8, y) == white;
    // Counting only pixel rows lit at both x = 0 and x = 8 shows that the line runs from edge to
    // edge; a gap in the ninth column would give 0.
    EXPECT_EQ(lit_rows, 2);
}

TEST(Render, OutputGoesBesideTheInput)
{
    test::TempDir dir;
    fs::create_directory("sub");
    const std::string bytes = test::ScreenBytes({{1, "x"}}, "");
    struct Case {
        std::string input, format, output;
    };
    // The last extension is replaced, whatever its case, and a name without one gets it added. A
    // name that is only a dot and letters, like .SCR, counts as having no extension, so it becomes
    // .SCR.txt.
    const Case cases[] = {
        {"sub/DESIGN.SCR", "text", "sub/DESIGN.txt"}, {"sub/lower.scr", "ansi", "sub/lower.ans"},
        {"sub/NOEXT", "html", "sub/NOEXT.html"},      {"TOP.SCR", "png", "TOP.png"},
        {"sub/.SCR", "text", "sub/.SCR.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        WriteFile(c.input, bytes);
        const test::Ran ran = RunBinary(ZORBIX_PATH, {"render", c.input, "--to", c.format});
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_TRUE(fs::is_regular_file(c.output));
    }
    // A file written with the design lines only (no record 26) and one with records
    // beyond 26 are screen files too.
    WriteFile("LINES.SCR", bytes.substr(0, 2000));
    // The extra 400 bytes are five more records of 80; no q may appear in the picture.
    WriteFile("LONG.SCR", bytes + std::string(400, 'q'));
    for (const char* name : {"LINES.SCR", "LONG.SCR"}) {
        SCOPED_TRACE(name);
        const test::Ran ran = RunBinary(ZORBIX_PATH, {"render", name, "-o", "-"});
        EXPECT_EQ(ran.status, 0) << ran.err;
        // Row 1 gives the x and its newline, and the 24 blank rows give a newline each.
        EXPECT_EQ(ran.out, "x" + std::string(25 - 1 + 1, '\n'));
    }
    // An old output is replaced.
    WriteFile("sub/DESIGN.txt", std::string(5000, 'o'));
    ASSERT_EQ(RunBinary(ZORBIX_PATH, {"render", "sub/DESIGN.SCR"}).status, 0);
    // The old file had 5000 bytes and the new one has 26, so old bytes left after the new text
    // would show here.
    EXPECT_EQ(ReadFile("sub/DESIGN.txt"), "x" + std::string(25, '\n'));
}

TEST(Render, RefusesScreenFilesThatAreMissingShortDamagedOrNotFiles)
{
    RenderFixture f;
    struct Case {
        const char* what;
        std::function<void()> make; // makes work/BAD.SCR
        std::string err;
    };
    // A valid file of 25 lines and record 26; the damaged ones are cut from it. 1999 bytes is one
    // short of 25 * 80, and 2050 ends 50 bytes into record 26.
    const std::string good = test::ScreenBytes(kLines, "SAMPLE.FLD");
    // The pipe and the link to /dev/zero would hang a program that reads before it checks the
    // file's type: one waits for a writer, the other has no end.
    const Case cases[] = {
        {"missing", [] {}, "zorbix: Cannot open work/BAD.SCR: No such file or directory\n"},
        {"empty", [] { WriteFile("work/BAD.SCR", ""); },
         "zorbix: work/BAD.SCR is not a screen file: 0 bytes, fewer than its 25 lines of 80\n"},
        {"short", [&] { WriteFile("work/BAD.SCR", good.substr(0, 1999)); },
         "zorbix: work/BAD.SCR is not a screen file: 1999 bytes, fewer than its 25 lines of 80\n"},
        {"record 26 cut short", [&] { WriteFile("work/BAD.SCR", good.substr(0, 2050)); },
         "zorbix: work/BAD.SCR is damaged: the name of its field file is cut short\n"},
        {"record 26 of zero bytes",
         [&] { WriteFile("work/BAD.SCR", good.substr(0, 2000) + std::string(80, '\0')); },
         "zorbix: work/BAD.SCR is damaged: record 26 holds no file name\n"},
        {"a named pipe", [] { ASSERT_EQ(mkfifo("work/BAD.SCR", 0600), 0); },
         "zorbix: Cannot open work/BAD.SCR: not a regular file\n"},
        {"a folder", [] { fs::create_directory("work/BAD.SCR"); },
         "zorbix: Cannot open work/BAD.SCR: not a regular file\n"},
        {"a link to a device", [] { fs::create_symlink("/dev/zero", "work/BAD.SCR"); },
         "zorbix: Cannot open work/BAD.SCR: not a regular file\n"},
        {"a dangling link", [] { fs::create_symlink("../outside/none.SCR", "work/BAD.SCR"); },
         "zorbix: Cannot open work/BAD.SCR: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        // The input is checked the same way for each format, so all four must give the same
        // message and write nothing.
        for (const char* format : {"text", "ansi", "html", "png"}) {
            const test::Ran ran =
                RunBinary(ZORBIX_PATH, {"render", "work/BAD.SCR", "--to", format});
            EXPECT_EQ(ran.status, 1) << format;
            EXPECT_EQ(ran.err, c.err) << format;
        }
        // gensub reads screen files too and must refuse them in the same words.
        const test::Ran gensub = RunBinary(ZORBIX_PATH, {"gensub", "work/BAD.SCR", "BAD"});
        EXPECT_EQ(gensub.status, 1);
        EXPECT_EQ(gensub.err, c.err);
        std::error_code ec;
        // Removes a file, pipe, folder or link alike, the link and not its target. The error code
        // form is used because the "missing" case leaves nothing to remove.
        fs::remove_all("work/BAD.SCR", ec);
        EXPECT_EQ(ListFiles("work/BAD*").size(), 0u);
        // symlink_status does not follow links, so even a dangling link left under one of these
        // names would count as existing.
        for (const char* out :
             {"work/BAD.txt", "work/BAD.ans", "work/BAD.html", "work/BAD.png", "BAD.bas"})
            EXPECT_FALSE(fs::exists(fs::symlink_status(out))) << out;
    }
    // A link to a screen file elsewhere is read (the user named it); the picture goes
    // beside the link and the linked file stays as it was.
    WriteFile("outside/decoy.SCR", good);
    // The target of a link is resolved from the folder that holds the link, hence the "../"
    // although the test itself names outside/ directly.
    fs::create_symlink("../outside/decoy.SCR", "work/LINKED.SCR");
    EXPECT_EQ(RunBinary(ZORBIX_PATH, {"render", "work/LINKED.SCR"}).status, 0);
    EXPECT_EQ(ReadFile("work/LINKED.txt"), ExpectedText());
    EXPECT_EQ(ReadFile("outside/decoy.SCR"), good);
    // The fixture's destructor expects exactly five entries in outside/.
    fs::remove("outside/decoy.SCR");
}

TEST(Render, NeverWritesThroughALinkOrOverItsInput)
{
    RenderFixture f;
    const std::string screen = ReadFile("work/DESIGN.SCR");
    struct Case {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> args;
        std::string err;
    };
    // Each case must fail with status 1 and its exact message. That the decoy behind the links
    // kept its bytes is checked by the fixture's destructor.
    const Case cases[] = {
        {"the default output is a link to a file outside",
         [] { fs::create_symlink("../outside/decoy.txt", "work/DESIGN.txt"); },
         {"render", "work/DESIGN.SCR"},
         "zorbix: Cannot write work/DESIGN.txt: it is a symbolic link\n"},
        {"-o names a link to a file outside",
         [] { fs::create_symlink("../outside/decoy.txt", "work/out.html"); },
         {"render", "work/DESIGN.SCR", "--to", "html", "-o", "work/out.html"},
         "zorbix: Cannot write work/out.html: it is a symbolic link\n"},
        {"a dangling link that would create a file outside",
         [] { fs::create_symlink("../outside/new.png", "work/DESIGN.png"); },
         {"render", "work/DESIGN.SCR", "--to", "png"},
         "zorbix: Cannot write work/DESIGN.png: it is a symbolic link\n"},
        {"-o names the screen file itself",
         [] {},
         {"render", "work/DESIGN.SCR", "-o", "work/DESIGN.SCR"},
         "zorbix: Cannot write work/DESIGN.SCR: it is the input file\n"},
        {"-o names a folder",
         [] {},
         {"render", "work/DESIGN.SCR", "-o", "outside"},
         "zorbix: Cannot write outside: not a regular file\n"},
        {"-o names a missing folder",
         [] {},
         {"render", "work/DESIGN.SCR", "-o", "none/x.txt"},
         "zorbix: Cannot write none/x.txt: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const test::Ran ran = RunBinary(ZORBIX_PATH, c.args);
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.err, c.err);
        EXPECT_EQ(ReadFile("work/DESIGN.SCR"), screen);
        // A refused write must leave no temporary file in the folder and must not have replaced
        // the link by a regular file.
        for (const auto& entry : fs::directory_iterator("work")) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find("zorbix-save"), std::string::npos) << "temporary file left: " << name;
            if (name == "DESIGN.txt" || name == "out.html" || name == "DESIGN.png") {
                EXPECT_TRUE(entry.is_symlink()) << name;
            }
        }
        // remove takes away the link itself and does nothing where the name is absent, so each
        // case starts without the links of the one before.
        for (const char* name : {"work/DESIGN.txt", "work/out.html", "work/DESIGN.png"})
            fs::remove(name);
    }
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(fs::exists("outside/new.png"));
}

TEST(Render, FieldNamesComeOnlyFromAFieldFileOfTheScreensFolder)
{
    RenderFixture f;
    // The link leads to a readable field file with a placed field, so following it would bring
    // SECRETFIELD into the page.
    fs::create_symlink("../outside/SECRET.FLD", "work/LINKED.FLD");
    WriteFile("work/NOTES.TXT", "not a field file");
    ASSERT_EQ(mkfifo("work/FIFO.FLD", 0600), 0);
    fs::create_directory("work/DIR.FLD");
    const std::string outside_fld = fs::absolute("outside/SECRET.FLD").string();
    struct Case {
        // err is only a part of the message, as the one for an absolute path starts with the name
        // of the temporary folder.
        std::string record26, err;
    };
    // "*.FLD" would match SAMPLE.FLD if the name were taken as a pattern; it must be refused as a
    // name instead.
    const Case cases[] = {
        {"../outside/SECRET.FLD", "../outside/SECRET.FLD is not the name of a .FLD file"},
        {outside_fld, " is not the name of a .FLD file"},
        {"LINKED.FLD", "LINKED.FLD is not a regular file of the screen file's folder"},
        {"NOTES.TXT", "NOTES.TXT is not the name of a .FLD file"},
        {"FIFO.FLD", "FIFO.FLD is not a regular file"},
        {"DIR.FLD", "DIR.FLD is not a regular file"},
        {"*.FLD", "*.FLD is not the name of a .FLD file"},
        {"MISSING.FLD", "MISSING.FLD is not a regular file"},
        {"", "the screen file names no field file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record26);
        WriteFile("work/HOSTILE.SCR", test::ScreenBytes(kLines, c.record26));
        const test::Ran ran = RunBinary(
            ZORBIX_PATH, {"render", "work/HOSTILE.SCR", "--to", "html", "--fields", "-o", "-"});
        // A field file that cannot be used is only a warning: the picture is still written, with
        // an empty legend and no spans, and the exit status stays 0.
        EXPECT_EQ(ran.status, 0);
        EXPECT_EQ(ran.err.rfind("zorbix: no field names: ", 0), 0u) << ran.err;
        EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
        EXPECT_EQ(ran.out.find("SECRETFIELD"), std::string::npos);
        EXPECT_EQ(ran.out.find("<span class=\"field\""), std::string::npos);
        EXPECT_NE(ran.out.find("<table class=\"fields\">"), std::string::npos);
    }
    // A name with control bytes reaches standard error escaped, never raw.
    const test::Ran hostile = RunBinary(ZORBIX_PATH, {"render", "\x9B" "2J\x1B]0;t\x07.SCR"});
    EXPECT_EQ(hostile.status, 1);
    EXPECT_NE(hostile.err.find("\\x9B2J\\x1B]0;t\\x07.SCR"), std::string::npos) << hostile.err;
    EXPECT_EQ(hostile.err.find('\x1B'), std::string::npos);
    EXPECT_EQ(hostile.err.find('\x9B'), std::string::npos);
    // The field file's name is matched ignoring case, as the program does.
    WriteFile("work/CASE.SCR", test::ScreenBytes(kLines, "sample.fld"));
    // Record 26 says sample.fld while the file on disk is SAMPLE.FLD; finding TEL in the page
    // shows that the two were matched.
    const test::Ran ran =
        RunBinary(ZORBIX_PATH, {"render", "work/CASE.SCR", "--to", "html", "--fields", "-o", "-"});
    EXPECT_EQ(ran.err, "");
    EXPECT_NE(ran.out.find("title=\"TEL\""), std::string::npos);
}

} // namespace
} // namespace zorbix
