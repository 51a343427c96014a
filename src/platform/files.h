// Names as DOS used them, in the current directory: case-insensitive resolution, DOS
// wildcards, bare-name checks, whole-file reads and safe replacement.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_error.h"

namespace zorbix {

// The name on disk: an exact match first, else the one entry that matches ignoring case,
// else the name as given (a new file is created with it).
std::string ResolveName(const std::string& name);
// Whether two names are the same as DOS sees them: ASCII letters match either case.
bool SameIgnoringCase(const std::string& a, const std::string& b);
// DOS matching of `?` and `*`, ignoring case; "X.*" also matches "X".
bool WildcardMatch(const std::string& pattern, const std::string& name);
// The bare names of regular files of the current directory that match `pattern`, in
// directory order.
std::vector<std::string> ListFiles(const std::string& pattern);
// Whether a regular file matches `pattern` (a name or a wildcard specification).
bool FileExists(const std::string& pattern);
// The folder part of a path: "" or ending in '/'.
std::string DirectoryPart(const std::string& name);
// Whether anything (a file, a folder, a link, a FIFO) has the name `name`.
bool NameTaken(const std::string& name);
// A name with no directory in it: no '/', not empty, not "." or "..".
bool IsBareName(const std::string& name);
// The whole of a regular file; a FIFO, device or folder is refused without waiting.
// Throws FileError naming `name`.
std::string ReadRegularFile(const std::string& name);
// Replaces `name` by `data`: a temporary file in the same directory, flushed and renamed
// over the old one. With keep_tail, what the old file held beyond data.size() is kept.
// A symbolic link, a file that is not regular, a file of another owner and one its owner
// may not write are refused. Throws FileError naming `name`; the old file is then untouched.
void ReplaceFile(const std::string& name, const std::string& data, bool keep_tail);
// Removes the regular file `name`; a missing one is no error. A symbolic link or anything
// that is not a regular file is refused. Throws FileError naming `name`.
void RemoveRegularFile(const std::string& name);

} // namespace zorbix
