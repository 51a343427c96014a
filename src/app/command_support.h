// What the commands without a terminal share: their failures, reading a screen file and
// writing a result.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "formats/screen_file.h"

namespace zorbix {

// A command ends with this: the text goes to standard error after "zorbix: ".
struct Failure {
    std::string text;
    int status = 1; // 2 for bad usage
};

// A screen file as read, with its modification time in seconds.
struct ScreenRead {
    ScreenFileText screen;
    int64_t modified = 0;
};

// The screen file at `path`, refused with a message when it is missing, short or damaged.
ScreenRead ReadScreen(const std::string& path);
// `data` to the file `output`, replaced safely ("-": `out`); `input` is never overwritten.
void WriteOutput(const std::string& output, const std::string& input, const std::string& data,
                 std::ostream& out);
// A command-line text as the keys that would type it into a dialog: UTF-8 to CP437, and
// what a dialog's field could not take is refused.
std::string TypedText(const std::string& utf8, const std::string& what);
// `input` with its extension, when it is one of `extensions` (case ignored), replaced by
// `extension`; another name gets `extension` added.
std::string OutputBeside(const std::string& input, const std::vector<std::string>& extensions,
                         const std::string& extension);
// A text from the command line or a message, fit for a terminal and for one line: what
// TerminalSafe escapes, and the line end too.
std::string TerminalText(const std::string& utf8);
// CP437 bytes (a field's name) as UTF-8 for a terminal, control codes as \xHH.
std::string Cp437Text(const std::string& cp437);
// The last part of a path.
std::string BaseName(const std::string& path);
// The folder part of a path ("" for the current one).
std::string FolderOf(const std::string& path);

} // namespace zorbix
