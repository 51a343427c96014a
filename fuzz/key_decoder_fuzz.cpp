// Arbitrary terminal input: the decoder must neither crash nor keep growing.
#include <cstddef>
#include <cstdint>

#include "video/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorbix::KeyDecoder decoder;
    for (size_t i = 0; i < size; ++i) {
        // A byte above 0xF0 followed by one more stands for a key the terminal library
        // decoded itself, so both paths are mixed.
        if (data[i] >= 0xF8 && i + 1 < size) {
            decoder.Term(static_cast<zorbix::TermKey>(data[++i] % 23));
            continue;
        }
        // 0xF7 and one more: the terminal library matched a mouse report's start.
        if (data[i] == 0xF7 && i + 1 < size) {
            decoder.MousePrefix((data[++i] & 1) != 0);
            continue;
        }
        decoder.Byte(data[i], i + 1 < size);
        while (decoder.NextInput()) {
        }
    }
    return 0;
}
