// A field's placeholder as the design holds it: one block (219) a character.
#pragma once

#include <cstddef>
#include <string>

namespace zorbix::test {

inline std::string Blocks(int width) { return std::string(static_cast<size_t>(width), '\xDB'); }

} // namespace zorbix::test
