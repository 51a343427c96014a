// The two ends with a message ("Cannot create menu - String too long", "Error: KUL Index
// Corrupt"): only main catches it, restores the terminal, prints it and exits with status 1.
#pragma once

#include <stdexcept>

namespace zorbix {

struct Fatal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace zorbix
