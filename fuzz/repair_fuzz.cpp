// Arbitrary bytes as a database's four files and a journal, then recfield's repair: nothing
// may crash or hang, and a repair that ends well leaves a database that passes every check.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_dir.h"
#include "platform/file_error.h"
#include "recfield/recfield_lib.h"

namespace {

const char* const kFiles[] = {"FZ.FLD", "FZ.key", "FZ.F1", "FZ.F2"};

// Input layout: four 16-bit lengths (the .FLD, the .key and the two node files), their
// bytes, and the rest as the journal of an unfinished change (none when empty).
void Run(const uint8_t* data, size_t size)
{
    using namespace zorbix;
    if (size < 8)
        return;
    size_t at = 8;
    for (int i = 0; i < 4; ++i) {
        size_t length = static_cast<size_t>(data[2 * i] | (data[2 * i + 1] << 8));
        if (length > size - at)
            length = size - at;
        fuzz::Write(kFiles[i], data + at, length);
        at += length;
    }
    std::remove("FZ.jnl");
    if (at < size)
        fuzz::Write("FZ.jnl", data + at, size - at);
    for (const char* name : {"FZ.key.bak", "FZ.F1.bak", "FZ.F2.bak"})
        std::remove(name);
    bool repaired = false;
    try {
        RepairDatabase("FZ.FLD");
        repaired = true;
    } catch (const RecfieldError&) {
    } catch (const FileError&) {
    }
    if (repaired && !CheckDatabase("FZ.FLD").empty())
        std::abort(); // a repair that reports success must leave a sound database
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorbix::fuzz::InFuzzDir();
    Run(data, size);
    return 0;
}
