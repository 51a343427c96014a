// The editor driven by walks of keys that the input chooses (surface keys, F1 commands, F2,
// F4, figures, blocks, undo, redo, try mode) on a small database: after every key on the
// design surface the design, the field map and the records must agree, and undo back to the
// start must give the first design and records byte for byte. A finding aborts with what
// broke and the keys that led there.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_dir.h"
#include "support/editor_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorbix;
    fuzz::InFuzzDir();
    const test::WalkResult result = test::WalkEditor(test::WalkSteps(data, size));
    if (!result.finding.empty()) {
        std::fprintf(stderr, "%s\n", result.finding.c_str());
        std::abort();
    }
    return 0;
}
