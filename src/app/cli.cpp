/*
 * Turns the program's arguments into one CommandLine and later runs the command it holds.
 * ParseCommandLine reads up to a command's name and gives the rest to that command's parser, which
 * lists its options as rules, lets ParseArgs apply them and has Finish settle help, errors and the
 * number of plain words. The parsers open no file; bad usage comes back as a CommandLine with the
 * UsageError action. RunCommand then picks the command by that action and turns a thrown Failure
 * into a message and an exit status.
 */
#include "app/cli.h"

#include <functional>
#include <span>

#include "app/check_command.h"
#include "app/command_support.h"
#include "app/gensub_command.h"
#include "app/import_command.h"
#include "app/render_command.h"
#include "platform/ascii.h"
#include "version.h"

namespace zorbix {
namespace {

// Goes to standard output for --help, and to standard error after the message of a failure with
// status 2. It is fixed text, so an option or format added to the parsers has to be added here as
// well.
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
    "  zorbix check FILE.SCR [--database NAME.FLD] [--json]\n"
    "                         check the design against the field records of its database\n"
    "                         (the one record 26 names, or NAME.FLD): one problem a line,\n"
    "                         FILE.SCR:ROW:COL: text, or one JSON document; writes nothing\n"
    "  zorbix import FILE.txt|FILE.ans [-o FILE.SCR] [--database NAME.FLD]\n"
    "                         write the screen file of a text or ANSI picture of the\n"
    "                         design (by default FILE.SCR beside it); record 26 names\n"
    "                         NAME.FLD, or keeps the database of the file replaced\n"
    "  zorbix --help          this text\n"
    "  zorbix --version       the version\n"
    "Exit status: 0 done, 1 a file could not be read or written (or check found\n"
    "problems), 2 bad usage.\n";

// Starts from a fresh CommandLine: options parsed before the error are dropped, and RunCommand
// sees just the action and the message.
CommandLine Usage(std::string error)
{
    CommandLine line;
    line.action = Action::UsageError;
    line.error = std::move(error);
    return line;
}

// An option of a command: a flag, or one that takes a value ("--to=html" and "--to html").
struct OptionRule {
    std::string_view name;
    bool takes_value;
    // Called during ParseArgs each time the option occurs, so with the rules below a repeated
    // option keeps its last value. A flag gets an empty string.
    std::function<void(const std::string& value)> take;
};

// After help or an error the parse has stopped early, so `words` may then be incomplete and its
// count means nothing.
struct ParsedArgs {
    std::vector<std::string> words;
    bool help = false;
    std::string error;
};

// One pass from left to right, ended by the first error or by --help, whichever comes first.
// `a.scr --to=html` gives the word a.scr and calls the rule of --to with html.
ParsedArgs ParseArgs(const std::vector<std::string>& args, std::span<const OptionRule> rules)
{
    ParsedArgs parsed;
    bool options_end = false;
    for (size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument are words. After "--" everything is, which lets a file
        // name begin with a dash.
        if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
            parsed.words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            return parsed;
        }
        const OptionRule* rule = nullptr;
        // Unset and empty differ: "--to=" carries an empty value, while "--to" alone takes the
        // next argument.
        std::optional<std::string> value;
        for (const OptionRule& r : rules) {
            const std::string name(r.name);
            // The name must match whole or up to its "=", so --top is not taken for --to. A flag
            // written with a value, such as --json=1, matches no rule and is refused as unknown.
            if (arg == name) {
                rule = &r;
            } else if (r.takes_value && arg.rfind(name + "=", 0) == 0) {
                rule = &r;
                value = arg.substr(name.size() + 1);
            }
        }
        if (rule == nullptr) {
            parsed.error = "unknown option " + arg;
        } else if (rule->takes_value && !value) {
            // The next argument is the value whatever it looks like: `-o -` works, and `--to
            // --fields` makes --fields the format. Stepping `i` keeps the value from being read
            // again as a word or option.
            if (i + 1 >= args.size())
                parsed.error = std::string(rule->name) + " needs a value";
            else
                rule->take(args[++i]);
        } else {
            rule->take(value.value_or(""));
        }
    }
    return parsed;
}

// The command's options parsed into `line`; a usage error or --help replaces it.
CommandLine Finish(CommandLine line, const ParsedArgs& parsed, size_t words,
                   const std::string& words_wanted)
{
    // Help and errors come before the count, because a parse cut short could have too few words
    // and would be blamed for the wrong thing.
    if (parsed.help)
        line.action = Action::Help;
    else if (!parsed.error.empty())
        return Usage(parsed.error);
    else if (parsed.words.size() != words)
        return Usage(words_wanted);
    return line;
}

CommandLine ParseRender(const std::vector<std::string>& args)
{
    CommandLine line;
    line.action = Action::Render;
    // This reference and the lambdas write into `line` while ParseArgs runs, so Finish must come
    // after it. Assigning Finish's result to `line` keeps the same object, and the reference stays
    // valid.
    RenderOptions& r = line.render;
    // An empty output means "beside the input", so only this flag tells `-o ""` from no -o at all.
    bool output_given = false;
    const auto output = [&](const std::string& v) { r.output = v, output_given = true; };
    const OptionRule rules[] = {
        {"--fields", false, [&](const std::string&) { r.fields = true; }},
        {"--to", true, [&](const std::string& v) { r.format = v; }},
        {"-o", true, output},
        {"--output", true, output},
    };
    const ParsedArgs parsed = ParseArgs(args, rules);
    line = Finish(line, parsed, 1, "render takes one screen file");
    // Past this test there is exactly one word; with help or an error words[0] might not exist.
    if (line.action != Action::Render)
        return line;
    line.render.input = parsed.words[0];
    const RenderFormat* format = FindRenderFormat(line.render.format);
    if (format == nullptr)
        return Usage("--to takes " + RenderFormatNames(" or ") + ", not \"" + line.render.format +
                     "\"");
    if (output_given && line.render.output.empty())
        return Usage("-o needs a file name");
    // Clashes such as --fields with text, or `-o -` with png, can be judged only after the whole
    // parse, since the options come in any order.
    if (const std::string fault = RenderUsageFault(*format, line.render); !fault.empty())
        return Usage(fault);
    return line;
}

// NAME and title are passed on as typed. GenSubCommand checks them and throws with status 2, so a
// bad name ends like bad usage found here.
CommandLine ParseGenSub(const std::vector<std::string>& args)
{
    CommandLine line;
    line.action = Action::GenSub;
    const OptionRule rules[] = {
        {"--title", true, [&](const std::string& v) { line.gensub.title = v; }},
    };
    const ParsedArgs parsed = ParseArgs(args, rules);
    line = Finish(line, parsed, 2, "gensub takes a screen file and a NAME");
    if (line.action == Action::GenSub) {
        line.gensub.input = parsed.words[0];
        line.gensub.name = parsed.words[1];
    }
    return line;
}

CommandLine ParseCheck(const std::vector<std::string>& args)
{
    CommandLine line;
    line.action = Action::Check;
    // An empty database stands for the one record 26 names; without this flag `--database ""`
    // would quietly check against that one.
    bool database_given = false;
    const OptionRule rules[] = {
        {"--database", true,
         [&](const std::string& v) { line.check.database = v, database_given = true; }},
        {"--json", false, [&](const std::string&) { line.check.json = true; }},
    };
    const ParsedArgs parsed = ParseArgs(args, rules);
    line = Finish(line, parsed, 1, "check takes one screen file");
    if (line.action != Action::Check)
        return line;
    line.check.input = parsed.words[0];
    if (database_given && line.check.database.empty())
        return Usage("--database needs a file name");
    return line;
}

CommandLine ParseImport(const std::vector<std::string>& args)
{
    CommandLine line;
    line.action = Action::Import;
    ImportOptions& i = line.import;
    bool output_given = false, database_given = false;
    const auto output = [&](const std::string& v) { i.output = v, output_given = true; };
    const OptionRule rules[] = {
        {"-o", true, output},
        {"--output", true, output},
        {"--database", true, [&](const std::string& v) { i.database = v, database_given = true; }},
    };
    const ParsedArgs parsed = ParseArgs(args, rules);
    line = Finish(line, parsed, 1, "import takes one picture, FILE.txt or FILE.ans");
    if (line.action != Action::Import)
        return line;
    line.import.input = parsed.words[0];
    if (output_given && line.import.output.empty())
        return Usage("-o needs a file name");
    // ImportCommand gives its output to WriteFileAt and has no case for "-" as WriteOutput has, so
    // the name is refused here.
    if (line.import.output == "-")
        return Usage("a screen file is not written to standard output; name a file with -o");
    if (database_given && line.import.database.empty())
        return Usage("--database needs a file name");
    return line;
}

} // namespace

// The first argument that is neither --no-mouse nor a known command or option ends in a usage
// error. With no arguments, or only --no-mouse, the loop runs out and the default action,
// FullScreen, stands.
CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Empty when the command's name is the last argument; its parser then reports the missing
        // file by the word count.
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
        if (arg == "check")
            return ParseCheck(rest);
        if (arg == "import")
            return ParseImport(rest);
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
    try {
        switch (command.action) {
        case Action::Help: out << kUsage; return 0;
        case Action::Version: out << "zorbix " << kVersion << '\n'; return 0;
        // Thrown to the handler below, so usage errors from the parsers and from the commands look
        // alike: the message, the usage text, status 2.
        case Action::UsageError: throw Failure{command.error, 2};
        case Action::FullScreen: return 2; // main runs it
        case Action::Render: return Render(command.render, out, err);
        case Action::GenSub: return GenSubCommand(command.gensub);
        case Action::Check: return CheckCommand(command.check, out, err);
        case Action::Import: return ImportCommand(command.import, err);
        }
    } catch (const Failure& failure) {
        err << "zorbix: " << TerminalSafe(failure.text) << '\n'; // names come from outside
        if (failure.status == 2)
            err << kUsage;
        return failure.status;
    }
    return 2;
}

} // namespace zorbix
