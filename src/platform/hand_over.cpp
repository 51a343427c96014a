/*
 * Replaces the running process with another program, so code after execvp runs only if it fails.
 */
#include "platform/hand_over.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zorbix {

std::string HandOver(const std::string& program)
{
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execvp(program.c_str(), argv);
    return std::strerror(errno);
}

} // namespace zorbix
