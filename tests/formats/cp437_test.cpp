/*
 * Checks the tables between PC code page 437 and Unicode in both directions. The way back has two
 * functions: UnicodeToCp437 is for typed characters and refuses a control code's glyph such as ♣,
 * while GlyphToCp437 is for the characters of a picture and takes them. Codes 0 and 255 both show
 * as a plain blank, so neither comes back from its own glyph, and the loops leave them out.
 */
#include "formats/cp437.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace zorbix {
namespace {

TEST(Cp437, ControlGlyphsAndBlanks)
{
    EXPECT_EQ(Cp437ToUnicode(0), U' ');
    EXPECT_EQ(Cp437ToUnicode(255), U' ');
    EXPECT_EQ(Cp437ToUnicode(1), U'☺');
    EXPECT_EQ(Cp437ToUnicode(24), U'↑');
    EXPECT_EQ(Cp437ToUnicode(25), U'↓');
    EXPECT_EQ(Cp437ToUnicode(31), U'▼');
    EXPECT_EQ(Cp437ToUnicode(127), U'⌂');
    EXPECT_EQ(Cp437ToUnicode(219), U'█');
    for (int code = 32; code <= 126; ++code)
        EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(code)), static_cast<char32_t>(code));
}

// glibc's converter is the reference for the upper half.
TEST(Cp437, UpperHalfAgreesWithIconv)
{
    std::string bytes;
    // Stops at 254: iconv turns 255 into a no-break space, this table into a blank.
    for (int code = 128; code <= 254; ++code)
        bytes += static_cast<char>(code);
    FILE* in = std::fopen("cp437_upper.bin", "wb");
    ASSERT_NE(in, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    FILE* pipe = popen("iconv -f CP437 -t UTF-8 cp437_upper.bin", "r");
    ASSERT_NE(pipe, nullptr);
    std::string expected;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        expected.append(buf, n);
    // popen starts a shell, so the pipe opens even where iconv is missing; only this status tells
    // whether the conversion worked.
    ASSERT_EQ(pclose(pipe), 0);
    std::remove("cp437_upper.bin");
    std::string actual;
    for (int code = 128; code <= 254; ++code)
        actual += Cp437ToUtf8(static_cast<uint8_t>(code));
    EXPECT_EQ(actual, expected);
}

TEST(Cp437, TypedCharactersRoundTrip)
{
    for (int code = 32; code <= 254; ++code) {
        if (code == 127)
            continue;
        SCOPED_TRACE(code);
        const auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code)));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, code);
    }
    // The no-break space leads to 255, although 255 itself is shown as U+0020, which means 32.
    EXPECT_EQ(UnicodeToCp437(0x00A0), 255);
    EXPECT_FALSE(UnicodeToCp437(U'♣').has_value()); // 5 would be Ctrl-E
    EXPECT_FALSE(UnicodeToCp437(U'€').has_value());
}

// A picture's characters back to the bytes: every byte as the text picture shows it, the
// glyphs of the control codes included; 0 shows as a blank and comes back as one.
TEST(Cp437, PictureGlyphsComeBackAsTheirBytes)
{
    for (int code = 1; code < 255; ++code)
        EXPECT_EQ(GlyphToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code) << code;
    EXPECT_EQ(GlyphToCp437(U'\u00A0'), 255);
    EXPECT_EQ(GlyphToCp437(U' '), 32);
    EXPECT_EQ(GlyphToCp437(U'\u263A'), 1);
    EXPECT_EQ(GlyphToCp437(U'\u2302'), 127);
    // A control character is not the glyph of its code: 127 comes back from U+2302, not from
    // U+007F. The last value lies past the end of Unicode.
    for (const char32_t none : {U'\0', U'\t', U'\r', U'\x7F', U'\u20AC', U'\uFFFD', U'\x110000'})
        EXPECT_FALSE(GlyphToCp437(none).has_value()) << static_cast<uint32_t>(none);
}

} // namespace
} // namespace zorbix
