/*
 * Checks the text helpers for edit formats: laying a value into a format, removing a character and
 * counting the digits around a point. Each is a plain function of its arguments, so the tests need
 * no screen or keyboard.
 */
#include "fieldedit/edit_format.h"

#include <gtest/gtest.h>

namespace zorbix {
namespace {

TEST(ApplyFormat, LaysTheRawValueBetweenTheLiterals)
{
    struct Case {
        std::string value, format, display;
    };
    // The value is not checked against the places: in @~*|# the B lands on the ~, which takes no
    // typed character. Missing characters become blanks and surplus ones are dropped.
    const Case cases[] = {
        {"123456789", "999-99-9999", "123-45-6789"},
        {"", "Y/N:*", "Y/N: "},
        {"5", "(999) 999-9999", "(5  )    -    "},
        {"42", "Test Data: 99", "Test Data: 42"},
        {"123-45-6789", "999-99-9999", "123--4-5-67"}, // values are raw: dashes are data
        {"ABCDEFGH", "###", "ABC"},
        {"AB", "@~*|#", "AB   "},
        {"1", "19/39/99", "1 /  /  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + " in " + c.format);
        EXPECT_EQ(ApplyFormat(c.value, c.format), c.display);
    }
}

TEST(StripChar, RemovesEveryOccurrence)
{
    const std::string mark(1, static_cast<char>(kMark));
    EXPECT_EQ(StripChar("A" + mark + "B" + mark + mark, kMark), "AB");
    EXPECT_EQ(StripChar("no marks here", kMark), "no marks here");
    EXPECT_EQ(StripChar("a-b-c", '-'), "abc");
    EXPECT_EQ(StripChar("", '-'), "");
}

TEST(DecimalWidths, CountsAroundTheFirstPoint)
{
    struct Case {
        std::string text;
        int before, after;
    };
    // A second point counts as an ordinary character, so 1.2.3 has three after the first; without
    // a point everything counts as before it.
    const Case cases[] = {
        {"9999.99", 4, 2}, {"99", 2, 0}, {"", 0, 0}, {".5", 0, 1}, {"999.", 3, 0}, {"1.2.3", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DecimalWidth widths = DecimalWidths(c.text);
        EXPECT_EQ(widths.before, c.before);
        EXPECT_EQ(widths.after, c.after);
    }
}

} // namespace
} // namespace zorbix
