/*
 * Checks that numbers go into strings low byte first and come back, that 16-bit words keep their
 * sign, and that the two hashes give their published values.
 */
#include "formats/bytes.h"

#include <gtest/gtest.h>

namespace zorbix {
namespace {

TEST(LittleEndian, LowestByteFirst)
{
    std::string out;
    // The three writes append 8 + 2 + 1 = 11 bytes, so the two bytes of 0xABCD start at offset 8.
    PutLittleEndian(out, 0x0102030405060708ull, 8);
    PutLittleEndian(out, 0xABCD, 2);
    PutLittleEndian(out, 0x1FF, 1); // only the low byte
    EXPECT_EQ(out, std::string("\x08\x07\x06\x05\x04\x03\x02\x01\xCD\xAB\xFF", 11));
    EXPECT_EQ(LittleEndianAt(out, 0, 8), 0x0102030405060708ull);
    size_t at = 8;
    EXPECT_EQ(TakeLittleEndian(out, at, 2), 0xABCDu);
    EXPECT_EQ(at, 10u);
}

TEST(Word, SixteenBitsSigned)
{
    struct Case {
        int value;
        int16_t back;
        const char* bytes;
    };
    const Case cases[] = {
        {0, 0, "\x00\x00"},      {1, 1, "\x01\x00"},         {300, 300, "\x2C\x01"},
        {-1, -1, "\xFF\xFF"},    {32767, 32767, "\xFF\x7F"}, {-32768, -32768, "\x00\x80"},
        {65535, -1, "\xFF\xFF"}, // what does not fit wraps as the PC's did
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The dots on both sides would show a write that touched more than the two bytes.
        std::string bytes = "..xx..";
        SetWord(bytes, 2, c.value);
        // The length 2 is given because a byte of the word may be 0, which would end a C string.
        EXPECT_EQ(bytes, ".." + std::string(c.bytes, 2) + "..");
        EXPECT_EQ(GetWord(bytes, 2), c.back);
    }
}

TEST(Fnv, KnownValues)
{
    EXPECT_EQ(Fnv32(""), 0x811C9DC5u);
    // These are FNV-1a values: the byte is mixed in before the multiplication.
    EXPECT_EQ(Fnv32("a"), 0xE40C292Cu);
    EXPECT_EQ(Fnv64(""), 0xCBF29CE484222325ull);
    EXPECT_EQ(Fnv64("a"), 0xAF63DC4C8601EC8Cull);
    EXPECT_NE(Fnv32(std::string("a\0", 2)), Fnv32("a")); // a NUL counts
}

} // namespace
} // namespace zorbix
