// Terminal input to the key decoder, two ways. Arbitrary bytes: it must neither crash nor keep
// growing. A stream built of known sequences, typed characters, held Escs and garbage (each
// garbage run closed by a pause): every sequence must come out as its key or report, and none
// of its bytes as a typed character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "video/key_decoder.h"

namespace {

using zorbix::Input;
using zorbix::KeyDecoder;
using zorbix::Mouse;

struct Known {
    std::string bytes;
    std::vector<Input> inputs;
};

// Every TermKey enumerator, Other (no key) the last.
constexpr int kTermKeys = static_cast<int>(zorbix::TermKey::Other) + 1;

const std::vector<Known>& KnownSequences()
{
    const Mouse press{Mouse::Action::Press, 1, 15, 30, false};
    const Mouse release{Mouse::Action::Release, 1, 15, 30, false};
    const Mouse wheel{Mouse::Action::WheelDown, 0, 4, 3, false};
    const Mouse corner{Mouse::Action::Press, 1, 1, 1, false};
    const Mouse drag{Mouse::Action::Drag, 1, 15, 30, false};
    static const std::vector<Known> known = {
        {"\x1b[A", {zorbix::kUp}},
        {"\x1bOB", {zorbix::kDown}},
        {"\x1b[1;5C", {zorbix::kCtrlRight}},
        {"\x1b[1;5D", {zorbix::kCtrlLeft}},
        {"\x1b[5D", {zorbix::kCtrlLeft}},
        {"\x1bO5C", {zorbix::kCtrlRight}},
        {"\x1bOd", {zorbix::kCtrlLeft}},
        {"\x1bOc", {zorbix::kCtrlRight}},
        {"\x1b[1;3C", {zorbix::kRight}},
        {"\x1b[H", {zorbix::kHome}},
        {"\x1bOH", {zorbix::kHome}},
        {"\x1b[1~", {zorbix::kHome}},
        {"\x1b[7~", {zorbix::kHome}},
        {"\x1b[F", {zorbix::kEnd}},
        {"\x1b[4~", {zorbix::kEnd}},
        {"\x1b[8~", {zorbix::kEnd}},
        {"\x1b[5~", {zorbix::kPgUp}},
        {"\x1b[6~", {zorbix::kPgDn}},
        {"\x1b[3~", {zorbix::kDel}},
        {"\x1b[15~", {zorbix::kF5}},
        {"\x1bOP", {zorbix::kF1}},
        {"\x1b[[B", {zorbix::kF2}},
        {"\x1bOM", {zorbix::kEnter}},
        {"\x1b[1;2A", {zorbix::kShiftUp}},
        {"\x1b[d", {zorbix::kShiftLeft}},
        {"\x02", {zorbix::kCtrlB}},
        {"\x1b[<0;30;15M", {press}},
        {"\x1b[<32;30;15M", {drag}},
        {"\x1b[<0;30;15m", {release}},
        {"\x1b[<65;3;4M", {wheel}},
        {"\x1b[M !!", {corner}},
        {"\x1b[99~", {}},         // no key of ours
        {"\x1b[<35;1;1M", {}},    // motion
        {"\x1b[1;2;3;4;5;6;7;8;9;10;11;12A", {}}, // longer than any of ours
    };
    return known;
}

void Drain(KeyDecoder& decoder, std::vector<Input>& out)
{
    while (auto input = decoder.NextInput())
        out.push_back(*input);
}

void Feed(KeyDecoder& decoder, const std::string& bytes)
{
    for (char ch : bytes)
        decoder.Byte(static_cast<uint8_t>(ch));
}

void RawBytes(const uint8_t* data, size_t size)
{
    KeyDecoder decoder;
    for (size_t i = 0; i < size; ++i) {
        // A byte above 0xF8 followed by one more stands for a key the terminal library
        // decoded itself, so both paths are mixed.
        if (data[i] >= 0xF8 && i + 1 < size) {
            decoder.Term(static_cast<zorbix::TermKey>(data[++i] % kTermKeys));
            continue;
        }
        // 0xF7 and one more: the terminal library matched a mouse report's start.
        if (data[i] == 0xF7 && i + 1 < size) {
            decoder.MousePrefix((data[++i] & 1) != 0);
            continue;
        }
        if (data[i] == 0xF6) {
            decoder.Pause();
            continue;
        }
        decoder.Byte(data[i]);
        while (decoder.NextInput()) {
        }
    }
}

void BuiltStream(const uint8_t* data, size_t size)
{
    const std::vector<Known>& known = KnownSequences();
    KeyDecoder decoder;
    std::vector<Input> expected;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const uint8_t what = data[i] % 6, arg = data[i + 1];
        switch (what) {
        case 0: // a known sequence
        case 1: {
            const Known& k = known[arg % known.size()];
            Feed(decoder, k.bytes);
            expected.insert(expected.end(), k.inputs.begin(), k.inputs.end());
            break;
        }
        case 2: { // a typed character
            const auto ch = static_cast<uint8_t>(0x20 + arg % 95);
            decoder.Byte(ch);
            expected.push_back(zorbix::Char(ch));
            break;
        }
        case 3: // an Esc on its own, a pause after it
            decoder.Byte(27);
            decoder.Pause();
            expected.push_back(zorbix::kEsc);
            break;
        case 4: { // an Esc held until the next sequence came
            const Known& k = known[arg % known.size()];
            decoder.Byte(27);
            Feed(decoder, k.bytes);
            expected.push_back(zorbix::kEsc);
            expected.insert(expected.end(), k.inputs.begin(), k.inputs.end());
            break;
        }
        default: { // garbage, then a pause: it makes what it makes on its own
            const size_t n = std::min<size_t>(arg % 8, size - i - 2);
            const std::string garbage(reinterpret_cast<const char*>(data + i + 2), n);
            KeyDecoder alone;
            Feed(alone, garbage);
            alone.Pause();
            Drain(alone, expected);
            Feed(decoder, garbage);
            decoder.Pause();
            i += n;
            break;
        }
        }
    }
    decoder.Pause();
    std::vector<Input> got;
    Drain(decoder, got);
    if (got != expected)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RawBytes(data, size);
    BuiltStream(data, size);
    return 0;
}
