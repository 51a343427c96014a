/*
 * Checks the two readers that turn a picture, plain UTF-8 text or ANSI art, into 25 design lines
 * of 80 PC characters. Both give back a PictureRead: the lines counted from 1, an optional fault
 * and a list of notes. The text reader reports input that no design line can hold as a fault with
 * its line and column; the ANSI reader paints as a viewer would and leaves out what falls outside,
 * with a note. The cases list only the rows that hold something, and Line pads these to 80 for the
 * comparison.
 */
#include "formats/picture_reader.h"

#include <gtest/gtest.h>

namespace zorbix {
namespace {

// `start` may have at most 80 characters: with more, 80 - size wraps round to a huge unsigned
// count.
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
        ASSERT_FALSE(read.fault.has_value()) << read.fault->text;
        // All 25 rows are compared, so a character painted on a wrong row fails even if the case
        // does not list that row.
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
        // Both count from 1, and the column counts characters, not bytes: é takes two bytes, yet
        // the stray byte after it is at column 2.
        int line, column;
        std::string says;
    };
    // The faults lie just beyond what the test above accepts: a CR is taken only before an LF, and
    // columns past 80 or lines past 25 are refused only when they hold more than blanks.
    const Case cases[] = {
        {std::string(81, 'x'), 1, 81, "longer than the 80 columns"},
        {"ok\n" + std::string(80, ' ') + "y", 2, 81, "longer than the 80 columns"},
        {std::string(25, '\n') + "26th", 26, 1, "25 lines, this is line 26"},
        {"a\tb", 1, 2, "a tab"},
        {"ab€", 1, 3, "U+20AC (€) is not in the PC's set"},
        {"a\rb", 1, 2, "control character U+000D"},
        {std::string("a\0", 2), 1, 2, "control character U+0000"},
        {"\x1b[31m", 1, 1, "control character U+001B"},
        {"é\xC3", 1, 2, "not UTF-8"},
        {"\xC0\xAF", 1, 1, "not UTF-8"},
        {"x\n\xE2\x82", 2, 1, "not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const PictureRead read = ReadTextPicture(c.text);
        ASSERT_TRUE(read.fault.has_value());
        EXPECT_EQ(read.fault->line, c.line);
        EXPECT_EQ(read.fault->column, c.column);
        EXPECT_NE(read.fault->text.find(c.says), std::string::npos) << read.fault->text;
    }
}

// Builds the 128-byte SAUCE record that follows the end of file mark in ANSI art. The ANSI reader
// takes the picture's width from it.
std::string Sauce(int width, int height)
{
    std::string sauce = "SAUCE00" + std::string(83, ' '); // title, author, group, date
    // The length is given because of the NULs. 7 + 83 + 6 = 96 bytes now stand before the width,
    // which takes bytes 96 and 97, with the height in 98 and 99, low byte first: a width of 100 is
    // stored as 64 00 in hex.
    sauce += std::string("\0\0\0\0\x01\x01", 6);
    sauce += static_cast<char>(width & 0xFF);
    sauce += static_cast<char>(width >> 8);
    sauce += static_cast<char>(height & 0xFF);
    sauce += static_cast<char>(height >> 8);
    sauce.resize(128, '\0');
    return sauce;
}

TEST(AnsiPicture, CursorAndBytesAsAViewerPaintsThem)
{
    struct Case {
        const char* what;
        // A literal is split after \x1b or \x1a where the next character is a hex digit, which
        // would otherwise become part of the escape.
        std::string art;
        std::map<int, std::string> lines;
        // Whether a note is expected. Only the first case, drawn in 0;37;44, expects none; cases
        // that set no colour at all are true as well.
        bool coloured;
    };
    // In "relative moves" the cursor goes from 1,1 down 2 and right 3, so a lands on row 3, column
    // 4. One up from there b lands on row 2, column 5, and two back from column 6 c lands on
    // column 4, which gives "   cb". In "CR and LF" the cursor is at column 2 after X, yet Y is at
    // column 1: a lone LF also returns to the start of the line. In "our own lines" the restore
    // before CR LF takes the cursor back to the full row, so no blank row follows it.
    const Case cases[] = {
        {"our own lines",
         "\x1b[0;37;44m\x1b[sAB\x1b[u\r\n\x1b[s" + std::string(80, 'c') + "\x1b[u\r\n\x1b[0m\x1a" +
             Sauce(80, 25),
         {{1, "AB"}, {2, std::string(80, 'c')}},
         false},
        {"colours dropped", "\x1b[1;31;40mred\x1b[0m", {{1, "red"}}, true},
        {"the glyphs of control codes",
         "\x01\x03\x10\x19\x1c\x7f",
         {{1, "\x01\x03\x10\x19\x1c\x7f"}},
         true},
        {"NUL, bell, SO and SI show nothing",
         std::string("a\0\x07\x0e\x0f", 5) + "b",
         {{1, "ab"}},
         true},
        {"CR and LF", "abc\rX\nY", {{1, "Xbc"}, {2, "Y"}}, true},
        {"addressing",
         "\x1b[3;5Hx\x1b[Hy\x1b[25;80fz",
         {{1, "y"}, {3, "    x"}, {25, std::string(79, ' ') + "z"}},
         true},
        {"relative moves", "\x1b[2B\x1b[3Ca\x1b[Ab\x1b[2Dc", {{2, "   cb"}, {3, "   a"}}, true},
        {"save and restore",
         "\x1b[5;5H\x1b[sab\x1b[u\x1b[Bc\x1b"
         "7\x1b[1;1Hd\x1b"
         "8e",
         {{1, "d"}, {5, "    ab"}, {6, "    ce"}},
         true},
        {"tab to the next stop of 8", "a\tb", {{1, "a       b"}}, true},
        {"a full line wraps at the next character",
         std::string(80, 'x') + "y",
         {{1, std::string(80, 'x')}, {2, "y"}},
         true},
        {"erase the line and the screen", "abc\x1b[2J\x1b[Hxyz\x1b[1D\x1b[K", {{1, "xy"}}, true},
        {"the end of file mark ends the art",
         "ab\x1a"
         "cd",
         {{1, "ab"}},
         true},
        {"width 40 from SAUCE",
         std::string(41, 'w') + "\x1a" + Sauce(40, 2),
         {{1, std::string(40, 'w')}, {2, "w"}},
         true},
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
        EXPECT_EQ(!read.notes.empty(), c.coloured);
    }
}

TEST(AnsiPicture, WhatTheDesignCannotHoldIsLeftOutWithANote)
{
    // At width 100 the row does not wrap, so ten of the 90 characters fall past column 80 and
    // share one note. The colours 0;37;44 bring no note of their own, which makes the count exact.
    const PictureRead wide =
        ReadAnsiPicture("\x1b[0;37;44m" + std::string(90, 'x') + "\x1a" + Sauce(100, 1));
    EXPECT_EQ(wide.lines[1], std::string(80, 'x'));
    ASSERT_EQ(wide.notes.size(), 1u);
    EXPECT_NE(wide.notes[0].find("past column 80"), std::string::npos);

    // The cursor is not held at row 25, or x or y would land on the last line. Both are left out,
    // again with a single note.
    const PictureRead tall = ReadAnsiPicture("\x1b[0;37;44m\x1b[30;1Hx\x1b[9999B\n\n\ny");
    EXPECT_EQ(tall.lines[25], std::string(80, ' '));
    ASSERT_EQ(tall.notes.size(), 1u);
    EXPECT_NE(tall.notes[0].find("past row 25"), std::string::npos);
}

} // namespace
} // namespace zorbix
