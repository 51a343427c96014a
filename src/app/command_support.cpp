/*
 * Holds the steps the terminal-less commands share: reading a screen file, writing a result,
 * deriving paths and making text fit to show. Trouble with files or typed text leaves these
 * functions as a Failure, with FileError converted on the way, so a command needs no handling of
 * its own for them. Status 1 marks a file problem and 2 a bad argument.
 */
#include "app/command_support.h"

#include "formats/cp437.h"
#include "formats/text.h"
#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path_files.h"

namespace zorbix {

ScreenRead ReadScreen(const std::string& path)
{
    FileHead head;
    try {
        head = ReadFileHead(path, kScreenFileBytes);
    } catch (const FileError& e) {
        throw Failure{e.what()};
    }
    if (const std::string fault = ScreenFileFault(path, head.data, head.size); !fault.empty())
        throw Failure{fault};
    return {SplitScreenFile(head.data), head.modified};
}

void WriteOutput(const std::string& output, const std::string& input, const std::string& data,
                 std::ostream& out)
{
    if (output == "-") {
        // The stream may buffer, so it is flushed before its state is tested; otherwise a failed
        // write could go unnoticed.
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out)
            throw Failure{"Cannot write to standard output"};
        return;
    }
    try {
        WriteFileAt(output, data, input);
    } catch (const FileError& e) {
        throw Failure{e.what()};
    }
}

std::string TypedText(const std::string& utf8, const std::string& what)
{
    std::string text;
    for (size_t i = 0; i < utf8.size();) {
        const std::optional<Utf8Char> ch = DecodeUtf8(utf8, i);
        if (!ch)
            throw Failure{what + " is not UTF-8 text", 2};
        // Steps by the length of the decoded character, so `i` stays at the start of a sequence.
        i += ch->length;
        const char32_t cp = ch->code_point;
        // ASCII keeps its own code and other characters go through the table. An é becomes the
        // single byte 0x82, while a tab or a character CP437 lacks is refused below.
        const std::optional<uint8_t> code =
            cp < 0x80 ? std::optional<uint8_t>(static_cast<uint8_t>(cp)) : UnicodeToCp437(cp);
        if (!code || *code < 32 || *code == 127)
            throw Failure{what + " holds a character that cannot be typed", 2};
        text += static_cast<char>(*code);
    }
    return text;
}

std::string OutputBeside(const std::string& input, const std::vector<std::string>& extensions,
                         const std::string& extension)
{
    const size_t slash = input.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // The name must be longer than the extension, counted after the last slash. "a/X.scr" becomes
    // "a/X.txt", but "a/.scr" is all extension and becomes "a/.scr.txt".
    for (const std::string& old : extensions)
        if (input.size() > start + old.size() &&
            SameIgnoringCase(input.substr(input.size() - old.size()), old))
            return input.substr(0, input.size() - old.size()) + extension;
    return input + extension;
}

namespace {

std::string Hex(uint8_t byte)
{
    static const char kHex[] = "0123456789ABCDEF";
    return std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
}

} // namespace

std::string TerminalText(const std::string& utf8)
{
    std::string shown;
    for (const char ch : TerminalSafe(utf8)) // a line end too: one problem, one line
        shown += ch == '\n' ? Hex('\n') : std::string(1, ch);
    return shown;
}

std::string Cp437Text(const std::string& cp437)
{
    std::string shown;
    for (const char ch : cp437) {
        const auto code = static_cast<uint8_t>(ch);
        if (code < 32 || code == 127)
            shown += Hex(code);
        else if (code == 255)
            shown += "\xC2\xA0"; // shows as a blank but is none
        else
            shown += Cp437ToUtf8(code);
    }
    return shown;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    // A file directly under the root keeps "/" as its folder, since an empty string would mean the
    // current one.
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace zorbix
