// A command run through /bin/sh, for the tests that drive the built programs.
#pragma once

#include <string>

namespace zorbix::test {

// Runs `command` through the shell and gives what it printed; `status` gets its exit status
// (-1 when it did not exit).
std::string Shell(const std::string& command, int* status = nullptr);

} // namespace zorbix::test
