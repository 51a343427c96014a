/*
 * Collects a command's standard output through a pipe until it ends; error output is not captured
 * unless the command redirects it.
 */
#include "support/shell.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace zorbix::test {

std::string Shell(const std::string& command, int* status)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 65536> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0)
        out.append(buf.data(), n);
    const int rc = pclose(pipe);
    // pclose gives a wait status, which must be unpacked.
    if (status != nullptr)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

} // namespace zorbix::test
