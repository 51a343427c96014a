// `zorbix gensub`: the SUB source of a screen file, byte for byte what Gen Sub writes.
#pragma once

namespace zorbix {

struct GenSubOptions;

int GenSubCommand(const GenSubOptions& options);

} // namespace zorbix
