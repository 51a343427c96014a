/*
 * Feeds raw terminal bytes to a KeyDecoder and checks the keys and mouse reports that come out, in
 * order. Bytes go in one at a time, a pause settles whatever is still held back, and results are
 * then drained from a queue until it is empty. The tables run from whole sequences to sequences
 * cut short, split between reads, or matched beforehand by the terminal library. A decoder carries
 * state from byte to byte, so cases that must not affect one another get one of their own.
 */
#include "video/key_decoder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorbix {

// Defined in the mouse decoder tests, so the two sources have to be linked together. It stands
// outside the unnamed namespace to have external linkage, and in zorbix so that googletest finds
// it by argument-dependent lookup.
void PrintTo(const Input& input, std::ostream* out);

namespace {

// `bytes` as the terminal sends them, then a pause.
std::vector<Key> Decode(const std::string& bytes)
{
    KeyDecoder decoder;
    for (char ch : bytes)
        decoder.Byte(static_cast<uint8_t>(ch));
    // Without the pause a trailing Esc would stay held, since it could still begin a sequence, and
    // the "lone esc" case would yield no key.
    decoder.Pause();
    std::vector<Key> keys;
    // Next returns keys only and passes over mouse reports, so a report that came out by mistake
    // would not show here; DecodeReads uses NextInput and shows both.
    while (auto key = decoder.Next())
        keys.push_back(*key);
    return keys;
}

// Reads as they come, "" standing for a pause (no byte within the escape delay); the keys and
// mouse reports they make.
std::vector<Input> DecodeReads(const std::vector<std::string>& reads)
{
    KeyDecoder decoder;
    for (const std::string& read : reads) {
        // No pause is added after the last read, unlike in Decode, so a case that ends in a held
        // Esc has to list its own.
        if (read.empty())
            decoder.Pause();
        for (char ch : read)
            decoder.Byte(static_cast<uint8_t>(ch));
    }
    std::vector<Input> inputs;
    while (auto input = decoder.NextInput())
        inputs.push_back(*input);
    return inputs;
}

TEST(KeyDecoder, BytesAndSequences)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Key> keys;
    };
    // Characters come out as code page 437 numbers: E2 96 88 is U+2588, the full block, which is
    // 219 there. The down arrow U+2193 has the glyph number 0x19, the same as ctrl-y, and so must
    // give no key. In "1;5D" the second number is the modifier plus one: 2 is shift, 3 alt, 5
    // ctrl, 6 shift with ctrl. The 'A' after the broken UTF-8 is written \x41 because a hex escape
    // would take a plain A as one more digit.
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
        {"linux console function keys", "\x1b[[A\x1b[[E", {kF1, kF5}},
        {"xterm's and tmux's ctrl arrows", "\x1b[1;5D\x1b[1;5C", {kCtrlLeft, kCtrlRight}},
        {"older xterm's ctrl arrows", "\x1b[5D\x1b[5C\x1bO5D\x1bO5C",
         {kCtrlLeft, kCtrlRight, kCtrlLeft, kCtrlRight}},
        {"rxvt's ctrl arrows", "\x1bOd\x1bOc", {kCtrlLeft, kCtrlRight}},
        {"ctrl up and down are the arrows", "\x1b[1;5A\x1b[1;5B", {kUp, kDown}},
        {"alt arrow is the arrow", "\x1b[1;3C", {kRight}},
        {"home and end of xterm, screen, tmux, rxvt and linux",
         "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
         {kHome, kEnd, kHome, kEnd, kHome, kEnd, kHome, kEnd}},
        {"modified ss3 key", "\x1bO2P", {kF1}},
        {"unknown sequence dropped", "\x1b[99~x", {Char('x')}},
        {"alt-x dropped", "\x1bx", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.bytes), c.keys);
    }
}

// An Esc the terminal held back arrives together with what came next; a sequence cut short
// gives way to the next one. No byte of a sequence is ever typed.
TEST(KeyDecoder, EscAndSequencesInOneRead)
{
    // Mouse takes the row before the column, while a report sends the column first: "0;30;15" is
    // row 15, column 30.
    const Input click = Mouse{Mouse::Action::Press, 1, 15, 30, false};
    const Input release = Mouse{Mouse::Action::Release, 1, 15, 30, false};
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        std::vector<Input> inputs;
    };
    // The legacy click "\x1b[M >/" carries 32, 62 and 47; less 32 each, that is button code 0,
    // column 30, row 15. An Esc inside an unfinished sequence starts a new one, and the unfinished
    // part yields nothing.
    const std::vector<Case> cases = {
        {"esc then a click", {"\x1b\x1b[<0;30;15M", ""}, {kEsc, click}},
        {"esc then a click and its release",
         {"\x1b\x1b[<0;30;15M\x1b[<0;30;15m", ""},
         {kEsc, click, release}},
        {"esc then an arrow", {"\x1b\x1b[A", ""}, {kEsc, kUp}},
        {"esc then an ss3 key", {"\x1b\x1bOP", ""}, {kEsc, kF1}},
        {"two escs then an arrow", {"\x1b\x1b\x1b[B", ""}, {kEsc, kEsc, kDown}},
        {"esc then a legacy click", {"\x1b\x1b[M >/", ""}, {kEsc, click}},
        {"esc then enter", {"\x1b\r", ""}, {kEsc, kEnter}},
        {"esc then backspace", {"\x1b\x7f", ""}, {kEsc, kBackspace}},
        {"a report cut short, then an arrow", {"\x1b[<0;3\x1b[A", ""}, {kUp}},
        {"an ss3 cut short, then an arrow", {"\x1bO\x1b[C", ""}, {kRight}},
        {"a legacy report cut short, then an arrow", {"\x1b[M!\x1b[D", ""}, {kLeft}},
        {"a linux key cut short, then an arrow", {"\x1b[[\x1b[A", ""}, {kUp}},
        {"a sequence ended by enter", {"\x1b[1;\r", ""}, {kEnter}},
        {"a click, a letter, a click", {"\x1b[<0;30;15Mq\x1b[<0;30;15M"}, {click, Char('q'), click}},
        {"a lone esc, a pause, then a click", {"\x1b", "", "\x1b[<0;30;15M"}, {kEsc, click}},
        {"an esc held over reads", {"\x1b", "\x1b[<0;30", ";15M"}, {kEsc, click}},
        {"a sequence dropped at a pause", {"\x1b[<0;3", "", "x"}, {Char('x')}},
        {"nothing comes out before the pause", {"\x1b"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeReads(c.reads), c.inputs);
    }
}

// Whatever byte a read ends at, the rest coming in the next read makes no difference.
TEST(KeyDecoder, SequencesCutAtEveryByte)
{
    const std::string streams[] = {
        "\x1b\x1b[<0;30;15M",
        "\x1b[<0;30;15Ma\x1b[<0;30;15m",
        "\x1b\x1b[A\x1bOP\x1b[15~\x1b[1;5C",
        "\x1b[M >/\x1b[[B\xC3\xA9",
        "\x1b\x1b\x1b[<64;3;4M\r",
    };
    for (const std::string& stream : streams) {
        // The uncut stream is the yardstick, so this test proves only that cutting changes
        // nothing; whether the keys are right is for the tables above.
        const std::vector<Input> whole = DecodeReads({stream, ""});
        // Both pieces must hold at least one byte, because DecodeReads takes an empty read for a
        // pause. The first stream has 12 bytes, so the cuts run from 1 to 11.
        for (size_t cut = 1; cut < stream.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(stream) << " cut at " << cut);
            EXPECT_EQ(DecodeReads({stream.substr(0, cut), stream.substr(cut), ""}), whole);
        }
    }
}

TEST(KeyDecoder, WhatIsHeldBack)
{
    struct Case {
        const char* name;
        std::string bytes;
        KeyDecoder::Held held;
    };
    // Held concerns unfinished input, not keys waiting to be read: after "a" a key is queued, yet
    // nothing is held. A second Esc settles the first and is held in its place. Alt with a key is
    // complete at once, though it is dropped.
    const Case cases[] = {
        {"nothing", "a", KeyDecoder::Held::Nothing},
        {"an esc", "\x1b", KeyDecoder::Held::Esc},
        {"a second esc", "\x1b\x1b", KeyDecoder::Held::Esc},
        {"a csi", "\x1b[", KeyDecoder::Held::Sequence},
        {"a report", "\x1b[<0;1", KeyDecoder::Held::Sequence},
        {"a legacy report", "\x1b[M ", KeyDecoder::Held::Sequence},
        {"a complete key", "\x1b[A", KeyDecoder::Held::Nothing},
        {"alt and a key", "\x1bx", KeyDecoder::Held::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        for (char ch : c.bytes)
            decoder.Byte(static_cast<uint8_t>(ch));
        EXPECT_EQ(decoder.Holding(), c.held);
        // A pause must leave nothing held, whether it turns an Esc into a key or drops a partial
        // sequence.
        decoder.Pause();
        EXPECT_EQ(decoder.Holding(), KeyDecoder::Held::Nothing);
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
    // A key with no counterpart queues nothing, so the seventh Next below finds the queue empty.
    decoder.Term(TermKey::Other);
    EXPECT_EQ(decoder.Next(), kF1);
    EXPECT_EQ(decoder.Next(), kF10);
    EXPECT_EQ(decoder.Next(), kDel);
    EXPECT_EQ(decoder.Next(), kBackspace);
    EXPECT_EQ(decoder.Next(), kShiftUp);
    EXPECT_EQ(decoder.Next(), kShiftRight);
    EXPECT_EQ(decoder.Next(), std::nullopt);
}

// An Esc before a key or a report start the terminal library matched by itself stood alone.
TEST(KeyDecoder, EscBeforeWhatTheLibraryMatched)
{
    KeyDecoder decoder;
    decoder.Byte(27);
    // No pause comes between the Esc and the matched key, so Term itself has to release the held
    // Esc first, or the two would come out in the wrong order.
    decoder.Term(TermKey::Up);
    decoder.Byte(27);
    // Stands for the already consumed "\x1b[<", so the bytes that follow begin at the button
    // number.
    decoder.MousePrefix(true);
    for (char ch : std::string("0;30;15M"))
        decoder.Byte(static_cast<uint8_t>(ch));
    // Comes out as a typed character only if the Esc is no longer held and the report has ended;
    // otherwise it would open or join a sequence.
    decoder.Byte('[');
    std::vector<Input> inputs;
    while (auto input = decoder.NextInput())
        inputs.push_back(*input);
    const std::vector<Input> expected = {kEsc, kUp, kEsc, Mouse{Mouse::Action::Press, 1, 15, 30, false},
                                         Char('[')};
    EXPECT_EQ(inputs, expected);
}

// Under a single-byte locale a typed byte is that locale's character; under C it is nothing.
TEST(KeyDecoder, SingleByteLocale)
{
    KeyDecoder decoder;
    decoder.UseUtf8(false);
    // C3 A9 would be one character, 130, in UTF-8; here each byte is judged alone and neither
    // gives a key.
    for (uint8_t byte : {uint8_t{'a'}, uint8_t{0xE9}, uint8_t{0xC3}, uint8_t{0xA9}})
        decoder.Byte(byte);
    std::vector<Key> keys;
    while (auto key = decoder.Next())
        keys.push_back(*key);
    EXPECT_EQ(keys, std::vector<Key>{Char('a')}); // the C locale has no character 0xE9
}

} // namespace
} // namespace zorbix
