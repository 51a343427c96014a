// A failed file operation; what() is the sentence the user reads.
#pragma once

#include <stdexcept>
#include <string>

namespace zorbix {

struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "Cannot write ABC.SCR: Permission denied" from the verb, the name and errno.
FileError FileErrorFor(const std::string& verb, const std::string& name, int error_number);

} // namespace zorbix
