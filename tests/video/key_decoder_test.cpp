#include "video/key_decoder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorbix {
namespace {

std::vector<Key> Decode(const std::string& bytes)
{
    KeyDecoder decoder;
    for (size_t i = 0; i < bytes.size(); ++i)
        decoder.Byte(static_cast<uint8_t>(bytes[i]), i + 1 < bytes.size());
    std::vector<Key> keys;
    while (auto key = decoder.Next())
        keys.push_back(*key);
    return keys;
}

TEST(KeyDecoder, BytesAndSequences)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Key> keys;
    };
    const std::vector<Case> cases = {
        {"letter", "a", {Char('a')}},
        {"enter CR", "\r", {kEnter}},
        {"enter LF", "\n", {kEnter}},
        {"tab", "\t", {kTab}},
        {"backspace sends DEL", "\x7f", {kBackspace}},
        {"ctrl-h is 127", "\x08", {kCtrlBackspace}},
        {"ctrl-e", "\x05", {kCtrlE}},
        {"ctrl-y redo, ctrl-z undo", "\x19\x1a", {kCtrlY, kCtrlZ}},
        {"arrow glyphs are not ctrl-y and ctrl-z", "\xE2\x86\x93\xE2\x86\x92", {}},
        {"glyphs of control codes are no keys", "\xE2\x99\xA3\xE2\x97\x98", {}},
        {"lone esc", "\x1b", {kEsc}},
        {"other control keys", "\x01\x04\x06\x17", {}},
        {"the block keys ctrl-b, ctrl-c, ctrl-v, ctrl-x", "\x02\x03\x16\x18",
         {kCtrlB, kCtrlC, kCtrlV, kCtrlX}},
        {"xterm's shift arrows", "\x1b[1;2A\x1b[1;2B\x1b[1;2C\x1b[1;2D",
         {kShiftUp, kShiftDown, kShiftRight, kShiftLeft}},
        {"rxvt's shift arrows", "\x1b[a\x1b[b\x1b[c\x1b[d",
         {kShiftUp, kShiftDown, kShiftRight, kShiftLeft}},
        {"shift with ctrl is the arrow", "\x1b[1;6A", {kUp}},
        {"utf-8 block", "\xE2\x96\x88", {Char(219)}},
        {"utf-8 e acute", "\xC3\xA9", {Char(130)}},
        {"not in cp437", "\xE2\x82\xAC", {}},
        {"broken utf-8 dropped", "\xE2\x41", {Char('A')}},
        {"csi arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {kUp, kDown, kRight, kLeft}},
        {"tilde keys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {kIns, kDel, kPgUp, kPgDn}},
        {"function keys", "\x1bOP\x1b[15~\x1b[21~", {kF1, kF5, kF10}},
        {"modified arrow", "\x1b[1;5C", {kRight}},
        {"unknown sequence dropped", "\x1b[99~x", {Char('x')}},
        {"alt-x dropped", "\x1bx", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.bytes), c.keys);
    }
}

TEST(KeyDecoder, TerminalKeysMapToScanCodes)
{
    KeyDecoder decoder;
    decoder.Term(TermKey::F1);
    decoder.Term(TermKey::F10);
    decoder.Term(TermKey::Del);
    decoder.Term(TermKey::Backspace);
    decoder.Term(TermKey::ShiftUp);
    decoder.Term(TermKey::ShiftRight);
    decoder.Term(TermKey::Other);
    EXPECT_EQ(decoder.Next(), kF1);
    EXPECT_EQ(decoder.Next(), kF10);
    EXPECT_EQ(decoder.Next(), kDel);
    EXPECT_EQ(decoder.Next(), kBackspace);
    EXPECT_EQ(decoder.Next(), kShiftUp);
    EXPECT_EQ(decoder.Next(), kShiftRight);
    EXPECT_EQ(decoder.Next(), std::nullopt);
}

// Under a single-byte locale a typed byte is that locale's character; under C it is nothing.
TEST(KeyDecoder, SingleByteLocale)
{
    KeyDecoder decoder;
    decoder.UseUtf8(false);
    for (uint8_t byte : {uint8_t{'a'}, uint8_t{0xE9}, uint8_t{0xC3}, uint8_t{0xA9}})
        decoder.Byte(byte, false);
    std::vector<Key> keys;
    while (auto key = decoder.Next())
        keys.push_back(*key);
    EXPECT_EQ(keys, std::vector<Key>{Char('a')}); // the C locale has no character 0xE9
}

} // namespace
} // namespace zorbix
