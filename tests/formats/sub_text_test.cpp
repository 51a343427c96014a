/*
 * Checks the BASIC source generated from a design: a sub with one pnc statement for each line that
 * is not blank. The statement carries the text from its first character that is no blank, then the
 * row and column where that stands. OneLine generates the source of a design with a single line,
 * and Source puts the expected statements between the first and last line of the sub, so a case
 * gives only the body.
 */
#include "formats/sub_text.h"

#include <gtest/gtest.h>

namespace zorbix {
namespace {

// The source of a design whose only non-blank line is `row`, holding `line`.
std::string OneLine(int row, const std::string& line)
{
    DesignLines lines;
    lines[static_cast<size_t>(row)] = line;
    return SubText(lines, "S");
}

// The S here has to be the name that OneLine passes to SubText.
std::string Source(const std::string& body)
{
    return "  sub S.frame static\r\n" + body + "  end sub ' S\r\n";
}

TEST(SubText, PlainLinesAsTheyStand)
{
    struct Case {
        const char* what;
        int row;
        std::string line, body;
    };
    // Leading blanks turn into the column: nine before Hello give 10, and 79 before z give 80. A
    // blank design leaves the body empty, with the frame still written.
    const Case cases[] = {
        {"blank design", 1, "", ""},
        {"only blanks", 4, std::string(80, ' '), ""},
        {"hello at 3,10", 3, "         Hello", "        pnc \"Hello\",3,10,fg,bg\r\n"},
        {"blanks inside stay", 2, "    abcde" + std::string(30, ' ') + "fghijk",
         "        pnc \"abcde" + std::string(30, ' ') + "fghijk\",2,5,fg,bg\r\n"},
        {"column 80", 4, std::string(79, ' ') + "z", "        pnc \"z\",4,80,fg,bg\r\n"},
        {"box and blocks", 25, "\xC9\xCD\xBB \xDB\xDB",
         "        pnc \"\xC9\xCD\xBB \xDB\xDB\",25,1,fg,bg\r\n"},
        {"255 is no blank", 7, "  \xFF", "        pnc \"\xFF\",7,3,fg,bg\r\n"},
        {"past 80 is cut", 1, std::string(80, 'a') + "bc",
         "        pnc \"" + std::string(80, 'a') + "\",1,1,fg,bg\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OneLine(c.row, c.line), Source(c.body));
    }
}

// A quote would end the literal and a CR or LF start a new source line: each such byte goes
// in as CHR$(n), so the generated program is the design's text and nothing else.
TEST(SubText, QuotesAndControlCodesGoInAsChr)
{
    struct Case {
        const char* what;
        std::string line, text;
    };
    // Such a byte closes the literal, adds CHR$ and opens a new one, even if that stays empty: a
    // quote before x gives "" + CHR$(34) + "x". The case that starts with a NUL needs its length
    // of 6, or it would be an empty string.
    const Case cases[] = {
        {"a quote inside", "say \"hi\"", "\"say \" + CHR$(34) + \"hi\" + CHR$(34) + \"\""},
        {"a quote first", "\"x", "\"\" + CHR$(34) + \"x\""},
        {"a statement smuggled in", "X\",1,1,fg,bg: SHELL \"touch x\": pnc \"Y",
         "\"X\" + CHR$(34) + \",1,1,fg,bg: SHELL \" + CHR$(34) + \"touch x\" + CHR$(34) +"
         " \": pnc \" + CHR$(34) + \"Y\""},
        {"CR and LF", "a\rb\nc", "\"a\" + CHR$(13) + \"b\" + CHR$(10) + \"c\""},
        {"NUL, 1, 26, 27, 31 and 127", std::string("\0\x01\x1A\x1B\x1F\x7F", 6),
         "\"\" + CHR$(0) + \"\" + CHR$(1) + \"\" + CHR$(26) + \"\" + CHR$(27) + \"\" +"
         " CHR$(31) + \"\" + CHR$(127) + \"\""},
        {"128 and up stay bytes", "\x80\x9B\xFE", "\"\x80\x9B\xFE\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OneLine(6, c.line), Source("        pnc " + c.text + ",6,1,fg,bg\r\n"));
    }
}

TEST(SubText, EveryByteGivesOneSourceLineWithoutControlCodes)
{
    DesignLines lines;
    // The 2000 cells run through all 256 codes more than seven times; row 3, for example, goes
    // from 240 over 255 to 0 and on to 63.
    for (int row = 1; row <= 25; ++row)
        for (int col = 0; col < 80; ++col)
            lines[static_cast<size_t>(row)] += static_cast<char>((row * 80 + col) % 256);
    const std::string source = SubText(lines, "ALL");
    int line_ends = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        // Unsigned, because a byte from 128 up may be negative as a char and would then fail the
        // check for 32.
        const auto code = static_cast<uint8_t>(source[i]);
        // A CR has to have its LF, and both are stepped over. An LF alone falls through to the
        // check below and fails.
        if (code == '\r') {
            ASSERT_EQ(source[i + 1], '\n');
            ++line_ends;
            ++i;
            continue;
        }
        EXPECT_TRUE(code >= 32 && code != 127) << i;
    }
    // 25 statements and the two lines of the frame.
    EXPECT_EQ(line_ends, 27);
}

// The name stands bare in the first line of the sub, outside any literal, so blanks, dots and
// quotes are refused, as is a letter byte beyond ASCII. A digit may come first.
TEST(IsSubName, LettersAndDigitsOneToEight)
{
    for (const char* good : {"A", "MYSCR", "abc123", "12345678", "Q"})
        EXPECT_TRUE(IsSubName(good)) << good;
    for (const char* bad : {"", "NINECHARS", "A B", "A:B", "A.B", "A_B", "A\"B", "../X", "\xE9"})
        EXPECT_FALSE(IsSubName(bad)) << bad;
}

} // namespace
} // namespace zorbix
