#include "app/cli.h"

#include <optional>

#include "app/command_support.h"
#include "app/gensub_command.h"
#include "app/render_command.h"
#include "platform/ascii.h"
#include "version.h"

namespace zorbix {
namespace {

constexpr char kUsage[] =
    "Usage:\n"
    "  zorbix [--no-mouse]    start the screen designer in the current folder; --no-mouse\n"
    "                         (or ZORBIX_MOUSE=0) leaves the mouse to the terminal; under\n"
    "                         GNU screen it is left there unless ZORBIX_MOUSE=1\n"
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
    const RenderFormat* format = FindRenderFormat(r.format);
    if (format == nullptr)
        return Usage("--to takes " + RenderFormatNames(" or ") + ", not \"" + r.format + "\"");
    if (output_given && r.output.empty())
        return Usage("-o needs a file name");
    if (const std::string fault = RenderUsageFault(*format, r); !fault.empty())
        return Usage(fault);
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
    case Action::UsageError:
        err << "zorbix: " << TerminalSafe(command.error) << '\n' << kUsage;
        return 2;
    case Action::FullScreen: return 2; // main runs it
    case Action::Render:
    case Action::GenSub: break;
    }
    try {
        if (command.action == Action::Render)
            return Render(command.render, out, err);
        return GenSubCommand(command.gensub);
    } catch (const Failure& failure) {
        err << "zorbix: " << TerminalSafe(failure.text) << '\n'; // names come from outside
        if (failure.status == 2)
            err << kUsage;
        return failure.status;
    }
}

} // namespace zorbix
