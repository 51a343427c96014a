// Arbitrary directory and node-file bytes, then a run of index commands: every command must
// end (no cycle followed for ever), nothing may crash, nothing outside the index's own files
// may be written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_dir.h"
#include "index/index_file.h"
#include "index/index_manager.h"

namespace {

// Input layout: 2 bytes key length, 2x3 words of counters for indexes 1 and 2, a byte that
// splits the rest between node file 1 and node file 2 and the commands, then the bytes.
void Run(const uint8_t* data, size_t size)
{
    using namespace zorbix;
    if (size < 16)
        return;
    std::string directory(kDirectoryLength, ' ');
    for (int n = 1; n <= 2; ++n) {
        const std::string name = NodeFileName("FZ", n);
        directory.replace(NodeNameOffset(n), name.size(), name);
        SetWord(directory, KeyLengthOffset(n), n == 1 ? data[0] : data[8]);
        SetWord(directory, KeyCountOffset(n), data[1 + n]);
        SetWord(directory, NextRecordOffset(n), data[3 + n]);
        SetWord(directory, FreeHeadOffset(n), data[5 + n]);
    }
    const size_t rest = size - 10;
    const size_t node1 = rest * data[9] / 512;
    const size_t node2 = (rest - node1) / 2;
    const uint8_t* p = data + 10;
    fuzz::Write("FZ.key", reinterpret_cast<const uint8_t*>(directory.data()), directory.size());
    fuzz::Write("FZ.F1", p, node1);
    fuzz::Write("FZ.F2", p + node1, node2);
    const uint8_t* commands = p + node1 + node2;
    const size_t command_bytes = rest - node1 - node2;

    IndexManager index;
    for (int n = 1; n <= 2; ++n) {
        try {
            index.IndexOpen(n, "FZ.FLD");
        } catch (const IndexFault&) {
        }
    }
    static const char kLetters[] = "FLSENPAD";
    int16_t node = 0;
    for (size_t i = 0; i + 2 < command_bytes && i < 300; i += 3) {
        const auto command = static_cast<IndexOp>(kLetters[commands[i] % 8]);
        const int n = 1 + (commands[i] >> 7);
        IndexCursor at{
            std::string(1 + commands[i + 1] % 20, static_cast<char>('A' + commands[i + 2] % 26)),
            static_cast<int16_t>(1 + commands[i + 2] % 50), node};
        if (command == IndexOp::Next || command == IndexOp::Prev || command == IndexOp::Delete)
            at.node = static_cast<int16_t>(commands[i + 1] % 40);
        try {
            node = index.IndexCommand(command, n, std::move(at)).node;
        } catch (const IndexFault&) {
            node = 0; // a damaged tree or an index that did not open
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorbix::fuzz::InFuzzDir();
    Run(data, size);
    return 0;
}
