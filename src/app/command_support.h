// What the commands without a terminal share: their failures, reading a screen file and
// writing a result.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "formats/screen_file.h"

namespace zorbix {

// A command ends with this: the text goes to standard error after "zorbix: ".
struct Failure {
    std::string text;
    int status = 1; // 2 for bad usage
};

// The screen file at `path`, refused with a message when it is missing, short or damaged.
// `modified` is its modification time in seconds.
ScreenFileText ReadScreen(const std::string& path, int64_t& modified);
// `data` to the file `output`, replaced safely ("-": `out`); `input` is never overwritten.
void WriteOutput(const std::string& output, const std::string& input, const std::string& data,
                 std::ostream& out);
// A command-line text as the keys that would type it into a dialog: UTF-8 to CP437, and
// what a dialog's field could not take is refused.
std::string TypedText(const std::string& utf8, const std::string& what);
// The last part of a path.
std::string BaseName(const std::string& path);
// The folder part of a path ("" for the current one).
std::string FolderOf(const std::string& path);

} // namespace zorbix
