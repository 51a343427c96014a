#include "app/cli.h"

#include <ctime>
#include <optional>

#include "editor/screen_file.h"
#include "editor/sub_source.h"
#include "export/picture.h"
#include "export/png_picture.h"
#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/names.h"
#include "platform/path_files.h"
#include "version.h"
#include "video/cp437.h"
#include "video/keyboard.h"

namespace zorbix {
namespace {

constexpr char kUsage[] =
    "Usage:\n"
    "  zorbix [--no-mouse]    start the screen designer in the current folder; --no-mouse\n"
    "                         (or ZORBIX_MOUSE=0) leaves the mouse to the terminal\n"
    "  zorbix render FILE.SCR [--to text|ansi|html|png] [-o OUT] [--fields]\n"
    "                         write a picture of the design: UTF-8 text (the default),\n"
    "                         ANSI art, an HTML page or a PNG; OUT is by default\n"
    "                         FILE.txt, FILE.ans, FILE.html or FILE.png beside FILE.SCR,\n"
    "                         \"-\" is standard output (not for png); --fields names the\n"
    "                         fields of the placeholders in the HTML page; png needs\n"
    "                         libansilove (the Debian package libansilove1)\n"
    "  zorbix gensub FILE.SCR NAME [--title TITLE]\n"
    "                         write the SUB source NAME.bas of the design, as Gen Sub does\n"
    "  zorbix --help          this text\n"
    "  zorbix --version       the version\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 bad usage.\n";

constexpr size_t kLineBytes = 80;
constexpr size_t kLinesBytes = 25 * kLineBytes; // a file written with lines only
constexpr size_t kScreenBytes = 26 * kLineBytes;

struct Failure {
    std::string text;
    int status = 1; // 2 for bad usage
};

CommandLine Usage(std::string error)
{
    CommandLine line;
    line.action = Action::UsageError;
    line.error = std::move(error);
    return line;
}

// "--to=html" and "--to html" alike; nullopt when `arg` is not `option`.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, size_t& i,
                                       const std::string& option, std::string& error)
{
    const std::string& arg = args[i];
    if (arg.rfind(option + "=", 0) == 0)
        return arg.substr(option.size() + 1);
    if (arg != option)
        return std::nullopt;
    if (i + 1 >= args.size()) {
        error = option + " needs a value";
        return std::string();
    }
    return args[++i];
}

CommandLine ParseRender(const std::vector<std::string>& args)
{
    CommandLine line;
    line.action = Action::Render;
    RenderOptions& r = line.render;
    std::vector<std::string> words;
    bool options_end = false, output_given = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string error;
        if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
            words.push_back(arg);
        } else if (arg == "--") {
            options_end = true;
        } else if (arg == "--help" || arg == "-h") {
            line.action = Action::Help;
            return line;
        } else if (arg == "--fields") {
            r.fields = true;
        } else if (auto to = OptionValue(args, i, "--to", error)) {
            r.format = *to;
        } else if (auto out = OptionValue(args, i, "-o", error)) {
            r.output = *out;
            output_given = true;
        } else if (auto output = OptionValue(args, i, "--output", error)) {
            r.output = *output;
            output_given = true;
        } else {
            return Usage("unknown option " + arg);
        }
        if (!error.empty())
            return Usage(error);
    }
    if (words.size() != 1)
        return Usage("render takes one screen file");
    r.input = words[0];
    if (r.format != "text" && r.format != "ansi" && r.format != "html" && r.format != "png")
        return Usage("--to takes text, ansi, html or png, not \"" + r.format + "\"");
    if (output_given && r.output.empty())
        return Usage("-o needs a file name");
    if (r.format == "png" && r.output == "-")
        return Usage("a PNG is not written to standard output; name a file with -o");
    if (r.fields && r.format != "html")
        return Usage("--fields goes with --to html");
    return line;
}

CommandLine ParseGenSub(const std::vector<std::string>& args)
{
    CommandLine line;
    line.action = Action::GenSub;
    std::vector<std::string> words;
    bool options_end = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string error;
        if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
            words.push_back(arg);
        } else if (arg == "--") {
            options_end = true;
        } else if (arg == "--help" || arg == "-h") {
            line.action = Action::Help;
            return line;
        } else if (auto title = OptionValue(args, i, "--title", error)) {
            line.gensub.title = *title;
        } else {
            return Usage("unknown option " + arg);
        }
        if (!error.empty())
            return Usage(error);
    }
    if (words.size() != 2)
        return Usage("gensub takes a screen file and a NAME");
    line.gensub.input = words[0];
    line.gensub.name = words[1];
    return line;
}

// A command-line text as the keys that would type it into a dialog: UTF-8 to CP437, and
// what a dialog's field could not take is refused.
std::string TypedText(const std::string& utf8, const std::string& what)
{
    std::string text;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        const int extra = lead < 0x80   ? 0
                          : lead < 0xC0 ? -1
                          : lead < 0xE0 ? 1
                          : lead < 0xF0 ? 2
                                        : 3;
        if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size())
            throw Failure{what + " is not UTF-8 text", 2};
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(utf8[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                throw Failure{what + " is not UTF-8 text", 2};
            cp = (cp << 6) | (next & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        const std::optional<uint8_t> code =
            cp < 0x80 ? std::optional<uint8_t>(static_cast<uint8_t>(cp)) : UnicodeToCp437(cp);
        if (!code || *code < 32 || *code == 127)
            throw Failure{what + " holds a character that cannot be typed", 2};
        text += static_cast<char>(*code);
    }
    return text;
}

// As the dialog's field leaves it: upper case, without leading and trailing blanks.
std::string DialogAnswer(const std::string& typed)
{
    return Stripped(AsciiUpper(typed));
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// FILE.SCR gives FILE + extension beside it; another name gets the extension added.
std::string OutputBeside(const std::string& input, const std::string& extension)
{
    const size_t slash = input.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string base = input;
    if (input.size() >= start + 5) {
        if (SameIgnoringCase(input.substr(input.size() - 4), ".SCR"))
            base = input.substr(0, input.size() - 4);
    }
    return base + extension;
}

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The screen file at `path`, refused with a message when it is missing, short or damaged.
ScreenFileText ReadScreen(const std::string& path, int64_t& modified)
{
    FileHead head;
    try {
        head = ReadFileHead(path, kScreenBytes);
    } catch (const FileError& e) {
        throw Failure{e.what()};
    }
    modified = head.modified;
    if (head.size < static_cast<int64_t>(kLinesBytes))
        throw Failure{path + " is not a screen file: " + std::to_string(head.size) +
                      " bytes, fewer than its 25 lines of 80"};
    if (head.size > static_cast<int64_t>(kLinesBytes) &&
        head.size < static_cast<int64_t>(kScreenBytes))
        throw Failure{path + " is damaged: the name of its field file is cut short"};
    if (head.data.size() == kScreenBytes)
        for (size_t i = kLinesBytes; i < kScreenBytes; ++i) {
            const auto code = static_cast<uint8_t>(head.data[i]);
            if (code < 32 || code == 127)
                throw Failure{path + " is damaged: record 26 holds no file name"};
        }
    return SplitScreenFile(head.data);
}

std::string SauceDate(int64_t seconds)
{
    const auto time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    if (gmtime_r(&time, &utc) == nullptr)
        return "";
    char date[16];
    std::strftime(date, sizeof date, "%Y%m%d", &utc);
    return date;
}

void Write(const std::string& output, const std::string& input, const std::string& data,
           std::ostream& out)
{
    if (output == "-") {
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

int Render(const RenderOptions& r, std::ostream& out, std::ostream& err)
{
    int64_t modified = 0;
    const ScreenFileText screen = ReadScreen(r.input, modified);
    const std::string extension = r.format == "text"   ? ".txt"
                                  : r.format == "ansi" ? ".ans"
                                                       : "." + r.format;
    const std::string output = r.output.empty() ? OutputBeside(r.input, extension) : r.output;
    std::string data;
    if (r.format == "text") {
        data = TextPicture(screen);
    } else if (r.format == "ansi") {
        data = AnsiPicture(screen, BaseName(r.input), SauceDate(modified));
    } else if (r.format == "html") {
        std::vector<FieldRun> runs;
        if (r.fields) {
            std::string reason;
            runs = LoadFieldRuns(FolderOf(r.input), screen.database_name, reason);
            if (!reason.empty())
                err << "zorbix: no field names: " << reason << '\n';
        }
        data = HtmlPicture(screen, BaseName(r.input), r.fields ? &runs : nullptr);
    } else {
        try {
            data = PngPicture(screen);
        } catch (const std::runtime_error& e) {
            throw Failure{e.what()};
        }
    }
    Write(output, r.input, data, out);
    return 0;
}

int GenSubCommand(const GenSubOptions& g)
{
    const std::string name = DialogAnswer(TypedText(g.name, "NAME"));
    const std::string title = DialogAnswer(TypedText(g.title, "TITLE"));
    if (name.empty())
        throw Failure{"NAME is empty", 2};
    if (name.size() > 8)
        throw Failure{"NAME has more than the 8 characters of a SUB's name", 2};
    if (const std::string fault = TypedNameFault(name); !fault.empty())
        throw Failure{"Cannot write " + name + ".bas: " + fault, 2};
    if (title.size() > 50)
        throw Failure{"TITLE has more than 50 characters", 2};
    int64_t modified = 0;
    const ScreenFileText screen = ReadScreen(g.input, modified);
    Screen cells;
    ScriptedKeyboard no_keys;
    Console console(cells, no_keys);
    Program program(console);
    for (int row = 1; row <= kDesignRows; ++row)
        program.design.SetLine(row, screen.lines[static_cast<size_t>(row)]);
    program.sub_title = title; // asked as the editor asks it; not written to the file
    try {
        WriteSubSource(program, name);
    } catch (const FileError& e) {
        throw Failure{e.what()};
    }
    return 0;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::vector<std::string> rest(args.begin() + static_cast<long>(i) + 1, args.end());
        if (arg == "--help" || arg == "-h") {
            line.action = Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = Action::Version;
            return line;
        }
        if (arg == "render")
            return ParseRender(rest);
        if (arg == "gensub")
            return ParseGenSub(rest);
        // Options of the full-screen program are taken here.
        if (arg == "--no-mouse") {
            line.full_screen.mouse = false;
            continue;
        }
        if (!arg.empty() && arg[0] == '-')
            return Usage("unknown option " + arg);
        return Usage("unknown command " + arg);
    }
    return line;
}

int RunCommand(const CommandLine& command, std::ostream& out, std::ostream& err)
{
    switch (command.action) {
    case Action::Help: out << kUsage; return 0;
    case Action::Version: out << "zorbix " << kVersion << '\n'; return 0;
    case Action::UsageError: err << "zorbix: " << command.error << '\n' << kUsage; return 2;
    case Action::FullScreen: return 2; // main runs it
    case Action::Render:
    case Action::GenSub: break;
    }
    try {
        if (command.action == Action::Render)
            return Render(command.render, out, err);
        return GenSubCommand(command.gensub);
    } catch (const Failure& failure) {
        err << "zorbix: " << failure.text << '\n';
        if (failure.status == 2)
            err << kUsage;
        return failure.status;
    }
}

} // namespace zorbix
