/*
 * Checks the code page tables in three directions: from a byte to the Unicode character shown,
 * from a typed character back to a byte, and from a byte to what a terminal without Unicode can
 * show. The lower half is compared with values written here and the upper half with the output of
 * iconv.
 */
#include "video/cp437.h"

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
    // Stops at 254 because 255 is shown as a plain blank here, while iconv turns it into a
    // no-break space.
    for (int code = 128; code <= 254; ++code)
        bytes += static_cast<char>(code);
    FILE* in = std::fopen("cp437_upper.bin", "wb");
    ASSERT_NE(in, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), in);
    // Closing writes out the buffered bytes, so it has to come before iconv opens the file.
    std::fclose(in);
    FILE* pipe = popen("iconv -f CP437 -t UTF-8 cp437_upper.bin", "r");
    ASSERT_NE(pipe, nullptr);
    std::string expected;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        expected.append(buf, n);
    // A nonzero status means that iconv could not be run or refused the input, so there would be
    // no reference to compare with.
    ASSERT_EQ(pclose(pipe), 0);
    std::remove("cp437_upper.bin");
    std::string actual;
    for (int code = 128; code <= 254; ++code)
        actual += Cp437ToUtf8(static_cast<uint8_t>(code));
    EXPECT_EQ(actual, expected);
}

TEST(Cp437, TypedCharactersRoundTrip)
{
    // 255 is left out because it shares its blank with 32 and so comes back as 32; the no-break
    // space below is what leads to 255.
    for (int code = 32; code <= 254; ++code) {
        if (code == 127)
            continue;
        SCOPED_TRACE(code);
        const auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code)));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, code);
    }
    EXPECT_EQ(UnicodeToCp437(0x00A0), 255);
    EXPECT_FALSE(UnicodeToCp437(U'♣').has_value()); // 5 would be Ctrl-E
    EXPECT_FALSE(UnicodeToCp437(U'€').has_value());
}

// Without Unicode the boxes are the terminal's line drawing (double lines as single ones),
// and everything else an ASCII look-alike.
TEST(Cp437, NarrowGlyphs)
{
    struct Case {
        int code;
        char acs, stand_in;
    };
    // acs is the character to send in the line-drawing set, with 0 where the table expects none;
    // stand_in is the ASCII substitute. Codes 218, 201 and 213 are corners of different line
    // styles that share l and +.
    const Case cases[] = {
        {'A', 0, 'A'},    {0, 0, ' '},      {255, 0, ' '},    {179, 'x', '|'},  {186, 'x', '|'},
        {196, 'q', '-'},  {205, 'q', '-'},  {218, 'l', '+'},  {201, 'l', '+'},  {213, 'l', '+'},
        {191, 'k', '+'},  {187, 'k', '+'},  {192, 'm', '+'},  {200, 'm', '+'},  {217, 'j', '+'},
        {188, 'j', '+'},  {195, 't', '+'},  {204, 't', '+'},  {180, 'u', '+'},  {185, 'u', '+'},
        {194, 'w', '+'},  {203, 'w', '+'},  {193, 'v', '+'},  {202, 'v', '+'},  {197, 'n', '+'},
        {206, 'n', '+'},  {216, 'n', '+'},  {176, 'a', '#'},  {178, 'a', '#'},  {219, '0', '#'},
        {223, '0', '#'},  {24, '-', '^'},   {25, '.', 'v'},   {26, '+', '>'},   {27, ',', '<'},
        {130, 0, 'e'},    {154, 0, 'U'},    {156, '}', 'L'},  {1, 0, 'o'},      {127, 0, '^'},
        {248, 'f', 'o'},  {224, 0, 'a'},    {254, 0, '#'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const NarrowGlyph g = NarrowGlyphOf(static_cast<uint8_t>(c.code));
        EXPECT_EQ(g.acs, c.acs);
        EXPECT_EQ(g.stand_in, c.stand_in);
    }
    // Covers the codes missing from the table as well: whatever the byte, the substitute must be
    // printable ASCII.
    for (int code = 0; code < 256; ++code) { // nothing shows as something unreadable
        const NarrowGlyph g = NarrowGlyphOf(static_cast<uint8_t>(code));
        EXPECT_TRUE(g.stand_in >= 32 && g.stand_in <= 126) << code;
    }
}

} // namespace
} // namespace zorbix
