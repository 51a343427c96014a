/*
 * Checks the two readers that turn a picture file into 25 lines of 80 PC characters:
 * ReadTextPicture for plain text and ReadAnsiPicture for text with escape sequences, which moves a
 * cursor as a terminal does. Both return the lines, notes on what was changed or left out, and a
 * fault with line and column when the file is refused. The tests therefore look at the fault first
 * and only then at lines and notes. Line pads the expected text, and Sauce builds the record that
 * may follow the art and set its width and encoding.
 */
#include "formats/picture_reader.h"

#include <gtest/gtest.h>

namespace zorbix {
namespace {

// `start` must have at most 80 bytes: the subtraction is unsigned and would wrap to a huge length.
// It counts PC bytes, one for each cell, so UTF-8 text does not belong here.
std::string Line(const std::string& start) { return start + std::string(80 - start.size(), ' '); }

TEST(TextPicture, LinesOfPcCharacters)
{
    struct Case {
        const char* what;
        std::string text;
        std::map<int, std::string> lines; // the others blank
    };
    const Case cases[] = {
        {"nothing", "", {}},
        {"a short line", "Hello\n", {{1, "Hello"}}},
        {"no last line end", "a\nb", {{1, "a"}, {2, "b"}}},
        {"CR LF", "a\r\n\r\nb\r\n", {{1, "a"}, {3, "b"}}},
        {"boxes and blocks", "╔═╗ █▓\n", {{1, "\xC9\xCD\xBB \xDB\xB2"}}},
        {"glyphs of control codes", "☺♥►⌂\n", {{1, "\x01\x03\x10\x7F"}}},
        {"no-break space is 255", "x\u00A0\n", {{1, "x\xFF"}}},
        {"a byte-order mark first", "\xEF\xBB\xBFok\n", {{1, "ok"}}},
        {"80 characters", std::string(80, 'x') + "\n", {{1, std::string(80, 'x')}}},
        {"blanks past 80 hold nothing",
         std::string(80, 'x') + "   \n",
         {{1, std::string(80, 'x')}}},
        {"blank lines past 25", std::string(25, '\n') + "\n  \n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureRead read = ReadTextPicture(c.text);
        // The message is evaluated only when the check fails, which is when there is a fault to
        // read from.
        ASSERT_FALSE(read.fault.has_value()) << read.fault->text;
        for (int row = 1; row <= 25; ++row) {
            const auto it = c.lines.find(row);
            EXPECT_EQ(read.lines[static_cast<size_t>(row)],
                      Line(it == c.lines.end() ? "" : it->second))
                << row;
        }
        EXPECT_TRUE(read.notes.empty());
    }
}

TEST(TextPicture, RefusesWhatNoDesignLineHolds)
{
    struct Case {
        std::string text;
        int line, column;
        std::string says;
        // Cases that do not name an encoding leave it to be found from the bytes.
        PictureEncoding encoding = PictureEncoding::Guess;
    };
    // Columns count characters and not bytes: the stray byte after é is the third byte of the text
    // but column 2. The length passed with a\0 keeps the NUL, at which the string would otherwise
    // end. The last two cases are an overlong form and a sequence cut short, both invalid in
    // UTF-8.
    const Case cases[] = {
        {std::string(81, 'x'), 1, 81, "longer than the 80 columns"},
        {"ok\n" + std::string(80, ' ') + "y", 2, 81, "longer than the 80 columns"},
        {std::string(25, '\n') + "26th", 26, 1, "25 lines, this is line 26"},
        {"a\tb", 1, 2, "a tab"},
        {"ab€", 1, 3, "\"€\" (U+20AC) has no PC character"},
        {"ab\U0001F600", 1, 3, "\"\U0001F600\" (U+1F600) has no PC character"},
        {"a\rb", 1, 2, "control character U+000D"},
        {std::string("a\0", 2), 1, 2, "control character U+0000"},
        {"\x1b[31m", 1, 1, "control character U+001B"},
        {"é\u0085", 1, 2, "control character U+0085"},
        {"\x7f", 1, 1, "control character U+007F", PictureEncoding::Pc},
        {"é\xC3", 1, 2, "not UTF-8", PictureEncoding::Utf8},
        {"\xC0\xAF", 1, 1, "not UTF-8", PictureEncoding::Utf8},
        {"x\n\xE2\x82", 2, 1, "not UTF-8", PictureEncoding::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const PictureRead read = ReadTextPicture(c.text, {c.encoding, false});
        // This has to stop the test, since the lines below read through the optional.
        ASSERT_TRUE(read.fault.has_value());
        EXPECT_EQ(read.fault->line, c.line);
        EXPECT_EQ(read.fault->column, c.column);
        EXPECT_NE(read.fault->text.find(c.says), std::string::npos) << read.fault->text;
    }
}

// UTF-8 when the whole file is UTF-8 with a character of two bytes or more, else the PC's
// bytes, unless the reader is told.
TEST(TextPicture, EncodingFromTheOptionElseFromTheBytes)
{
    struct Case {
        const char* what;
        std::string text;
        PictureEncoding encoding;
        std::string line1;
    };
    // One bad sequence decides for the whole text: C9 before a blank is not UTF-8, so the é after
    // it is read as its two bytes C3 and A9, two cells. Read as UTF-8 it is the single PC
    // character 82.
    const Case cases[] = {
        {"UTF-8", "╔═╗ é", PictureEncoding::Guess, "\xC9\xCD\xBB \x82"},
        {"the PC's bytes", "\xC9\xCD\xBB \x82", PictureEncoding::Guess, "\xC9\xCD\xBB \x82"},
        {"not UTF-8 throughout: PC", "\xC9 é", PictureEncoding::Guess, "\xC9 \xC3\xA9"},
        {"ASCII alone reads the same", "plain", PictureEncoding::Guess, "plain"},
        {"told PC", "é", PictureEncoding::Pc, "\xC3\xA9"},
        {"told UTF-8", "é", PictureEncoding::Utf8, "\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureRead read = ReadTextPicture(c.text + "\n", {c.encoding, false});
        ASSERT_FALSE(read.fault.has_value()) << read.fault->text;
        EXPECT_EQ(read.lines[1], Line(c.line1));
        EXPECT_TRUE(read.notes.empty());
    }
}

TEST(TextPicture, LookAlikesForWhatThePcLacksWhenAsked)
{
    // The six are three heavy box characters, the combining accent and two partial blocks; the
    // accent is counted though it takes no cell.
    const PictureRead read = ReadTextPicture("┏━┓ e\u0301 ▁▘\n", {PictureEncoding::Guess, true});
    ASSERT_FALSE(read.fault.has_value()) << read.fault->text;
    EXPECT_EQ(read.lines[1], Line("\xDA\xC4\xBF e \xDC\xDF")); // the mark takes no cell
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_EQ(read.notes[0], "6 characters that have no PC character became look-alikes");

    // The first of the two lines is a PC character already, so only the heavy one counts and the
    // note is in the singular.
    const PictureRead one = ReadTextPicture("─━\n", {PictureEncoding::Guess, true});
    EXPECT_EQ(one.lines[1], Line("\xC4\xC4"));
    EXPECT_EQ(one.notes, std::vector<std::string>{"1 character that has no PC character became a "
                                                  "look-alike"});
}

// A SAUCE record of 128 bytes, to be put after the end of file mark. The fields have fixed
// offsets, so each piece below must keep its length.
std::string Sauce(int width, int height, char flags = 0, const std::string& font = "")
{
    std::string sauce = "SAUCE00" + std::string(83, ' '); // title, author, group, date
    // The length is given because the text starts with NULs; these 6 bytes end at offset 96, where
    // the width begins.
    sauce += std::string("\0\0\0\0\x01\x01", 6);
    // Sizes are stored low byte first: a width of 100 is 64 00 in hex.
    sauce += static_cast<char>(width & 0xFF);
    sauce += static_cast<char>(width >> 8);
    sauce += static_cast<char>(height & 0xFF);
    sauce += static_cast<char>(height >> 8);
    // Zeros fill up to offset 105, the place of the flags; the font name follows at 106.
    sauce.resize(105, '\0');
    sauce += flags;
    sauce += font;
    // Pads the font name with zeros; one longer than 22 bytes would be cut.
    sauce.resize(128, '\0');
    return sauce;
}

TEST(AnsiPicture, CursorAndBytesAsAViewerPaintsThem)
{
    struct Case {
        const char* what;
        std::string art;
        std::map<int, std::string> lines;
        bool noted; // the picture's colours or styles
    };
    // In the first case the cursor is restored after 80 characters, so CR LF goes down one line
    // and not two. For the relative moves, a lands on row 3, column 4; b goes to row 2, column 5;
    // two steps back from column 6 put c at 4, before b. Tab leads from column 2 to 9. Some
    // literals are split because a hex escape takes in any hex digit after it: \x1b followed by 7
    // would be one escape.
    const Case cases[] = {
        {"our own lines",
         "\x1b[0;37;44m\x1b[sAB\x1b[u\r\n\x1b[s" + std::string(80, 'c') + "\x1b[u\r\n\x1b[0m\x1a" +
             Sauce(80, 25),
         {{1, "AB"}, {2, std::string(80, 'c')}},
         false},
        {"colours dropped", "\x1b[1;31;40mred\x1b[0m", {{1, "red"}}, true},
        {"a viewer's own grey on black", "\x1b[0;37;40mgrey\x1b[39;49m", {{1, "grey"}}, false},
        {"the glyphs of control codes",
         "\x01\x03\x10\x19\x1c\x7f",
         {{1, "\x01\x03\x10\x19\x1c\x7f"}},
         false},
        {"NUL, bell, SO and SI show nothing",
         std::string("a\0\x07\x0e\x0f", 5) + "b",
         {{1, "ab"}},
         false},
        {"CR and LF", "abc\rX\nY", {{1, "Xbc"}, {2, "Y"}}, false},
        {"addressing",
         "\x1b[3;5Hx\x1b[Hy\x1b[25;80fz",
         {{1, "y"}, {3, "    x"}, {25, std::string(79, ' ') + "z"}},
         false},
        {"relative moves", "\x1b[2B\x1b[3Ca\x1b[Ab\x1b[2Dc", {{2, "   cb"}, {3, "   a"}}, false},
        {"save and restore",
         "\x1b[5;5H\x1b[sab\x1b[u\x1b[Bc\x1b"
         "7\x1b[1;1Hd\x1b"
         "8e",
         {{1, "d"}, {5, "    ab"}, {6, "    ce"}},
         false},
        {"tab to the next stop of 8", "a\tb", {{1, "a       b"}}, false},
        {"a full line wraps at the next character",
         std::string(80, 'x') + "y",
         {{1, std::string(80, 'x')}, {2, "y"}},
         false},
        {"erase the line and the screen", "abc\x1b[2J\x1b[Hxyz\x1b[1D\x1b[K", {{1, "xy"}}, false},
        {"the end of file mark ends the art",
         "ab\x1a"
         "cd",
         {{1, "ab"}},
         false},
        {"width 40 from SAUCE",
         std::string(41, 'w') + "\x1a" + Sauce(40, 2),
         {{1, std::string(40, 'w')}, {2, "w"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureRead read = ReadAnsiPicture(c.art);
        ASSERT_FALSE(read.fault.has_value());
        for (int row = 1; row <= 25; ++row) {
            const auto it = c.lines.find(row);
            EXPECT_EQ(read.lines[static_cast<size_t>(row)],
                      Line(it == c.lines.end() ? "" : it->second))
                << row;
        }
        // Only the presence of a note is compared here; the wording has its own test below.
        EXPECT_EQ(!read.notes.empty(), c.noted);
    }
}

TEST(AnsiPicture, WhatTheDesignCannotHoldIsLeftOutWithANote)
{
    const PictureRead wide =
        ReadAnsiPicture("\x1b[0;37;44m" + std::string(90, 'x') + "\x1a" + Sauce(100, 1));
    EXPECT_EQ(wide.lines[1], std::string(80, 'x'));
    ASSERT_EQ(wide.notes.size(), 1u);
    EXPECT_NE(wide.notes[0].find("past column 80"), std::string::npos);

    // The x on row 30 and the y far below it share one note. Row 25 must stay blank, which shows
    // that the cursor is not held at the last row.
    const PictureRead tall = ReadAnsiPicture("\x1b[0;37;44m\x1b[30;1Hx\x1b[9999B\n\n\ny");
    EXPECT_EQ(tall.lines[25], std::string(80, ' '));
    ASSERT_EQ(tall.notes.size(), 1u);
    EXPECT_NE(tall.notes[0].find("past row 25"), std::string::npos);
}

// The 25 lines of `read`, each the given start padded to 80, the others blank.
void ExpectLines(const PictureRead& read, const std::map<int, std::string>& lines)
{
    // Goes through all rows, so anything painted on a row missing from `lines` fails as well.
    for (int row = 1; row <= 25; ++row) {
        const auto it = lines.find(row);
        EXPECT_EQ(read.lines[static_cast<size_t>(row)], Line(it == lines.end() ? "" : it->second))
            << row;
    }
}

TEST(AnsiPicture, EncodingFromTheOptionTheSauceFontOrTheBytes)
{
    const std::string utf8_art = "\x1b[0;1;34;94m▄█\x1b[0m é\r\n";
    struct Case {
        const char* what;
        std::string art;
        PictureEncoding encoding;
        std::string line1;
    };
    // The option comes first, then the font or the letter spacing in SAUCE, then the bytes. Read
    // as PC text the two blocks become six cells and the é two, which tells the readings apart. In
    // the last case FF is not UTF-8, but it stands behind the end of file mark and so does not
    // count.
    const Case cases[] = {
        {"UTF-8 throughout", utf8_art, PictureEncoding::Guess, "\xDC\xDB \x82"},
        {"SAUCE without a font says nothing", utf8_art + "\x1a" + Sauce(80, 25),
         PictureEncoding::Guess, "\xDC\xDB \x82"},
        {"the PC font of SAUCE", utf8_art + "\x1a" + Sauce(80, 25, 0, "IBM VGA"),
         PictureEncoding::Guess, "\xE2\x96\x84\xE2\x96\x88 \xC3\xA9"},
        {"the VGA's letter spacing", utf8_art + "\x1a" + Sauce(80, 25, 4), PictureEncoding::Guess,
         "\xE2\x96\x84\xE2\x96\x88 \xC3\xA9"},
        {"told UTF-8 over the font", utf8_art + "\x1a" + Sauce(80, 25, 4, "IBM VGA"),
         PictureEncoding::Utf8, "\xDC\xDB \x82"},
        {"told PC", utf8_art, PictureEncoding::Pc, "\xE2\x96\x84\xE2\x96\x88 \xC3\xA9"},
        {"PC bytes that are no UTF-8", "\xDC\xDB \x82", PictureEncoding::Guess, "\xDC\xDB \x82"},
        {"a byte-order mark first is no character", "\xEF\xBB\xBF\xC3\xA9", PictureEncoding::Guess,
         "\x82"},
        {"UTF-8 only before the end of the art counts", "\xC3\xA9\x1a\xFF", PictureEncoding::Guess,
         "\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureRead read = ReadAnsiPicture(c.art, {c.encoding, false});
        ASSERT_FALSE(read.fault.has_value()) << read.fault->text;
        ExpectLines(read, {{1, c.line1}});
    }
}

TEST(AnsiPicture, EscapeStringsAreSkippedWholeInEitherEncoding)
{
    const std::string strings[] = {
        "\x1b]0;title\a",
        "\x1b]8;;http://x/\x1b\\",
        "\x1bPq#0;2;0;0;0\x1b\\",
        "\x1b_app\x1b\\",
        "\x1b^private\x1b\\",
        "\x1bXstart of string\x1b\\",
        "\x1b]2;t\xC3\xADtulo\a",
        "\x1b(B",
        "\x1b=",
        "\x1b"
        "c",
        "\x1b#8",
    };
    for (const std::string& escape : strings) {
        for (const PictureEncoding encoding : {PictureEncoding::Pc, PictureEncoding::Utf8}) {
            SCOPED_TRACE(testing::PrintToString(escape));
            // The letters on both sides show that the sequence neither painted a cell nor moved
            // the cursor.
            const PictureRead read = ReadAnsiPicture("a" + escape + "b\r\n", {encoding, false});
            ASSERT_FALSE(read.fault.has_value()) << read.fault->text;
            ExpectLines(read, {{1, "ab"}});
            EXPECT_TRUE(read.notes.empty());
        }
    }
}

TEST(AnsiPicture, RefusedWithTheLineAndColumnOfTheFile)
{
    struct Case {
        std::string art;
        bool approximate;
        // A line of -1 marks art that must be read without a fault.
        int line, column;
        std::string says;
    };
    // The position is that in the file, not on the screen, so the characters of an escape sequence
    // count: ESC [ 3 1 m takes columns 1 to 5, the next two characters 6 and 7, and the refused
    // one is at 8. An unfinished string is reported where it starts. BEL does not end a DCS
    // string, nor does a lone ESC at the end of the file close an APC one.
    const Case cases[] = {
        {"ab\r\n  \x1b]0;title", false, 2, 3,
         "the OSC string that starts here has no end (BEL or ESC \\)"},
        {"\x1bPq\a#0", false, 1, 1, "the DCS string that starts here has no end (ESC \\)"},
        {"\x1b_x\x1b", false, 1, 1, "the APC string"},
        {"\x1b[31m▄é▘", false, 1, 8, "\"▘\" (U+2598) has no PC character"},
        {"x\n\x1b[2Jab\xE4\xB8\xAD", true, -1, -1, ""}, // a look-alike: read
        {"x\n\x1b[2Jab\xE4\xB8\xAD", false, 2, 7, "\"中\" (U+4E2D) has no PC character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.art));
        const PictureRead read = ReadAnsiPicture(c.art, {PictureEncoding::Utf8, c.approximate});
        if (c.line < 0) {
            EXPECT_FALSE(read.fault.has_value());
            continue;
        }
        ASSERT_TRUE(read.fault.has_value());
        EXPECT_EQ(read.fault->line, c.line);
        EXPECT_EQ(read.fault->column, c.column);
        EXPECT_NE(read.fault->text.find(c.says), std::string::npos) << read.fault->text;
    }
    // Without the mark o and k are columns 1 and 2, so the quarter block is at 3.
    const PictureRead marked = ReadAnsiPicture("\xEF\xBB\xBFok\xE2\x96\x98", {});
    ASSERT_TRUE(marked.fault.has_value());
    EXPECT_EQ(marked.fault->column, 3) << "the byte-order mark takes no column";
    // A lead byte with nothing after it is reported at its own column, after the three characters
    // before it.
    const PictureRead bad = ReadAnsiPicture("ok \xC3", {PictureEncoding::Utf8, false});
    ASSERT_TRUE(bad.fault.has_value());
    EXPECT_EQ(bad.fault->text, "not UTF-8 text");
    EXPECT_EQ(bad.fault->column, 4);
}

TEST(AnsiPicture, LookAlikesCountedInOneNote)
{
    // Four quarter blocks, three heavy box characters and two partial blocks make 9; the count
    // runs over both lines into a single note.
    const PictureRead read = ReadAnsiPicture("▘▝▖▗ ┏━┓\r\n▁▇", {PictureEncoding::Guess, true});
    ASSERT_FALSE(read.fault.has_value());
    ExpectLines(read, {{1, "\xDF\xDF\xDC\xDC \xDA\xC4\xBF"}, {2, "\xDC\xDB"}});
    EXPECT_EQ(read.notes, std::vector<std::string>{
                              "9 characters that have no PC character became look-alikes"});
}

// The design is white on blue: what colours and styles a picture has go, with a note each
// only when something it shows had them; a blank on a colour stays a blank.
TEST(AnsiPicture, ColoursAndStylesDroppedWithANoteWhenTheyShowed)
{
    struct Case {
        const char* what;
        std::string art;
        std::string line1;
        bool colours, styles;
    };
    // Default grey on black passes as no colour, as does white on blue. A blank shows only its
    // background, so red on it is not noted, but a red background is, and so is inverse. In
    // 38;2;1;5;3 the 1 and the 5 are parts of a colour and must not be taken for bold and
    // blinking. The full block in blue on blue is noted because it fills its cell with a colour
    // that is not the design's white.
    const Case cases[] = {
        {"the design's own", "\x1b[0;37;44mA  \x1b[0m", "A", false, false},
        {"a viewer's own", "\x1b[37;40mA\x1b[39;49mB", "AB", false, false},
        {"a blank on a colour", "\x1b[41m  \x1b[0mx", "  x", true, false},
        {"a colour on a blank shows nothing", "\x1b[31m  \x1b[0mx", "  x", false, false},
        {"bright colours", "\x1b[94mx", "x", true, false},
        {"256 colours", "\x1b[38;5;196mx", "x", true, false},
        {"white of 256 is white", "\x1b[38;5;7mx", "x", false, false},
        {"true colour, its numbers no styles", "\x1b[38;2;1;5;3mx", "x", true, false},
        {"inverse", "\x1b[7m x", " x", true, false},
        {"a block in the design's blue on blue", "\x1b[34;44m\xDB", "\xDB", true, false},
        {"bold", "\x1b[1mx", "x", false, true},
        {"blinking", "\x1b[5mx", "x", false, true},
        {"bold on a blank shows nothing", "\x1b[1m \x1b[22mx", " x", false, false},
        {"bold and blinking ended", "\x1b[1;5m\x1b[22;25mx", "x", false, false},
        {"colour and bold", "\x1b[1;31mx", "x", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureRead read = ReadAnsiPicture(c.art);
        ASSERT_FALSE(read.fault.has_value());
        ExpectLines(read, {{1, c.line1}});
        // The whole list is compared, so a note too many fails too, and the colours must come
        // before the styles.
        std::vector<std::string> notes;
        if (c.colours)
            notes.push_back("the colours of the picture were dropped: the design is white on blue");
        if (c.styles)
            notes.push_back(
                "the bold and blinking of the picture were dropped: the design's characters are "
                "plain");
        EXPECT_EQ(read.notes, notes);
    }
}

} // namespace
} // namespace zorbix
