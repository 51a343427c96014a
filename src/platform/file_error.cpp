/*
 * Builds the FileError sentence out of an errno value that the caller passes in.
 */
#include "platform/file_error.h"

#include <cstring>

namespace zorbix {

FileError FileErrorFor(const std::string& verb, const std::string& name, int error_number)
{
    return FileError("Cannot " + verb + " " + name + ": " + std::strerror(error_number));
}

} // namespace zorbix
