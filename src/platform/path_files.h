// Files named by path on the command line: read only when they are regular files (never a
// pipe or device that would block), written by replacement and never through a link.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_error.h"

namespace zorbix {

struct FileHead {
    std::string data;     // at most the limit asked for
    int64_t size = 0;     // the whole file's size
    int64_t modified = 0; // its modification time, seconds since 1970 (UTC)
};

// The first `limit` bytes of the regular file at `path`; throws FileError naming `path`.
FileHead ReadFileHead(const std::string& path, size_t limit);
// The path of the regular file `name` in `folder` ("" for the current one), a symbolic link
// not counting: the exact name first, else the one entry that matches ignoring case.
std::optional<std::string> FindRegularFile(const std::string& folder, const std::string& name);
// What is at `path`, taken as it stands (a link is not followed).
enum class PathKind { None, Regular, Link, Other };
PathKind PathKindAt(const std::string& path);
// Replaces the file at `path` by `data` (a temporary file renamed over it). Refuses a
// symbolic link, anything but a regular file, and the file at `keep` (the input) itself.
// With keep_tail, what the old file held beyond data.size() is kept.
// Throws FileError naming `path`; the old file is then untouched.
void WriteFileAt(const std::string& path, const std::string& data, const std::string& keep,
                 bool keep_tail = false);

} // namespace zorbix
