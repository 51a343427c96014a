/*
 * Checks the small string helpers: trimming blanks, fitting a line to 80 columns, wrapping words,
 * decoding and encoding UTF-8, and joining lines with CR LF. The tests share nothing, and most run
 * a table of inputs with their expected results. For trimming, only the space character is a
 * blank, so tabs and byte 255 stay.
 */
#include "formats/text.h"

#include <gtest/gtest.h>

namespace zorbix {
namespace {

TEST(Stripped, OnlyBlanksGo)
{
    struct Case {
        std::string in, stripped, trimmed_end;
    };
    const Case cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"  a b  ", "a b", "  a b"},
        {"\xFF"
         " x \xFF",
         "\xFF x \xFF", "\xFF x \xFF"}, // 255 shows as a blank but stays
        {"\tx\t ", "\tx\t", "\tx\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Stripped(c.in), c.stripped);
        EXPECT_EQ(TrimEnd(c.in), c.trimmed_end);
    }
}

TEST(DesignLineOf, PadsOrCutsTo80)
{
    EXPECT_EQ(DesignLineOf(""), std::string(80, ' '));
    EXPECT_EQ(DesignLineOf("ab"), "ab" + std::string(78, ' '));
    // Of these 81 characters y is the 80th and stays, z is cut.
    EXPECT_EQ(DesignLineOf(std::string(79, 'x') + "yz"), std::string(79, 'x') + "y");
    // The lengths are given so that the NUL and the b after it reach the comparison: a NUL is kept
    // like any other character.
    EXPECT_EQ(DesignLineOf(std::string("a\0b", 3)).substr(0, 3), std::string("a\0b", 3));
}

TEST(WordWrap, BreaksAtTheLastBlankThatFits)
{
    struct Case {
        std::string text;
        size_t width, max_lines;
        std::vector<std::string> lines;
    };
    // A blank just behind the width is a break too: "one two three" at 7 breaks at index 7, so
    // "two" still fits. In "one   two" at 4 the break is at index 4, which leaves the blank at
    // index 3 on the end of "one " and skips those that follow. With three lines allowed, d, e and
    // f are dropped.
    const Case cases[] = {
        {"", 10, 5, {}},
        {"short", 10, 5, {"short"}},
        {"one two three", 7, 5, {"one two", "three"}},
        {"one   two", 4, 5, {"one ", "two"}},         // the next line starts with no blank
        {"abcdefghij", 4, 5, {"abcd", "efgh", "ij"}}, // a word longer than a line is cut
        {"a b c d e f", 1, 3, {"a", "b", "c"}},       // no more lines than asked for
        {"text   ", 4, 5, {"text"}},                  // blanks alone make no line
        {" lead", 3, 5, {" le", "ad"}},               // a blank at 0 is no break
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WordWrap(c.text, c.width, c.max_lines), c.lines);
    }
}

TEST(Utf8, DecodesWellFormedCharactersOnly)
{
    struct Case {
        std::string bytes;
        std::optional<char32_t> cp;
        // Compared only where a character is decoded; the 0 of the other cases just fills the
        // place.
        size_t length;
    };
    // A character must have its shortest form: the bits of C0 AF make 0x2F, which is "/" and fits
    // in one byte. ED A0 80 works out to U+D800, the first surrogate, and F4 90 80 80 to U+110000,
    // one past the last code point.
    const Case cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9", U'é', 2},
        {"\xE2\x96\x88", U'█', 3},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\xC3", std::nullopt, 0}, // cut short
        {"\xE2\x96", std::nullopt, 0},
        {"\xC3\x41", std::nullopt, 0},         // no continuation
        {"\x80", std::nullopt, 0},             // a continuation alone
        {"\xC0\xAF", std::nullopt, 0},         // "/" in two bytes
        {"\xE0\x80\xAF", std::nullopt, 0},     // and in three
        {"\xED\xA0\x80", std::nullopt, 0},     // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt, 0}, // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const std::optional<Utf8Char> ch = DecodeUtf8(c.bytes, 0);
        // Asserted, because the checks below read c.cp as soon as `ch` holds a character.
        ASSERT_EQ(ch.has_value(), c.cp.has_value());
        if (ch) {
            EXPECT_EQ(ch->code_point, *c.cp);
            EXPECT_EQ(ch->length, c.length);
            EXPECT_EQ(EncodeUtf8(*c.cp), c.bytes);
            // The first byte alone tells the length: E2 means 3.
            EXPECT_EQ(Utf8SequenceLength(static_cast<uint8_t>(c.bytes[0])), c.length);
        }
    }
    EXPECT_FALSE(DecodeUtf8("ab", 2).has_value()); // past the end
    // The offset counts bytes: 1 is where é starts, after the a.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9", 1)->code_point, U'é');
}

TEST(CrlfText, EndsEveryLineWithCrLf)
{
    // No lines give no text at all, not a lone line end.
    EXPECT_EQ(CrlfText({}), "");
    EXPECT_EQ(CrlfText({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

} // namespace
} // namespace zorbix
