/*
 * Turns the program's arguments into a CommandLine and runs the action it names. ParseCommandLine
 * finds a command's row in kCommands, ParseArgs stores options through their take functions, and
 * the row's parse gets the remaining words. Faults travel as strings, empty for none, until they
 * are stored in the line. RunCommand throws a stored fault as a Failure, so usage errors and
 * failures of a running command are reported by the same code. The line points at its row, which
 * is how RunCommand reaches run and report_failure.
 */
#include "app/cli.h"

#include <optional>

#include "app/check_command.h"
#include "app/command_support.h"
#include "app/gensub_command.h"
#include "app/import_command.h"
#include "app/render_command.h"
#include "platform/ascii.h"
#include "platform/files.h"
#include "version.h"

namespace zorbix {
namespace {

// An option that only stores what it is given.
std::string Set(bool& flag)
{
    flag = true;
    return "";
}

// Judges nothing: a value with rules of its own needs a check elsewhere, as ParseRender does for
// --to.
std::string Set(std::string& field, const std::string& value)
{
    field = value;
    return "";
}

// A file name option given as "" names no file.
std::string NeedsName(std::string_view option, const std::string& value)
{
    return value.empty() ? std::string(option) + " needs a file name" : "";
}

// An empty value must be refused here, because an empty output in RenderOptions means a file
// beside the input, and the option would pass for one not given.
std::string RenderOutput(CommandLine& line, const std::string& v)
{
    line.render.output = v;
    return NeedsName("-o", v);
}

// The format is judged only after all options are read, since they may come in any order and
// RenderUsageFault looks at them together.
std::string ParseRender(CommandLine& line, const std::vector<std::string>& words)
{
    RenderOptions& r = line.render;
    r.input = words[0];
    const RenderFormat* format = FindRenderFormat(r.format);
    if (format == nullptr)
        return "--to takes " + RenderFormatNames(" or ") + ", not \"" + r.format + "\"";
    return RenderUsageFault(*format, r);
}

int RunRender(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    return Render(line.render, out, err);
}

// Both indexes rely on the row asking for two words; ParseCommand does not call this with another
// count.
std::string ParseGenSub(CommandLine& line, const std::vector<std::string>& words)
{
    line.gensub.input = words[0];
    line.gensub.name = words[1];
    return "";
}

int RunGenSub(const CommandLine& line, std::ostream&, std::ostream&)
{
    return GenSubCommand(line.gensub);
}

// An empty name is a fault because an empty database in CheckOptions stands for the one record 26
// names.
std::string CheckDatabase(CommandLine& line, const std::string& v)
{
    line.check.database = v;
    return NeedsName("--database", v);
}

std::string ParseCheck(CommandLine& line, const std::vector<std::string>& words)
{
    return Set(line.check.input, words[0]);
}

int RunCheck(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    return CheckCommand(line.check, out, err);
}

// Without --json nothing is added on standard output, and the failure is told on standard error
// alone.
void ReportCheckFailure(const CommandLine& line, const std::string& error, std::ostream& out)
{
    if (line.check.json)
        WriteCheckFailure(line.check, error, out);
}

std::string ImportOutput(CommandLine& line, const std::string& v)
{
    line.import.output = v;
    if (v == "-")
        return "a screen file is not written to standard output; name a file with -o";
    if (v.empty())
        return NeedsName("-o", v);
    // Only a screen file is written: never the database, its key index or node files.
    const std::string name = v.substr(v.rfind('/') + 1);
    // More than four characters are needed, so ".SCR" alone is refused. "out/menu.scr" gives the
    // name "menu.scr", whose last four characters match whatever their case. Without a slash rfind
    // returns npos, and adding 1 wraps to 0, so the whole value is the name.
    if (name.size() <= 4 || !SameIgnoringCase(name.substr(name.size() - 4), ".SCR"))
        return "-o takes the name of a screen file, FILE.SCR, not " + TerminalText(v);
    return "";
}

// Empty is refused here too, since in ImportOptions it means keeping record 26 of the file
// replaced.
std::string ImportDatabase(CommandLine& line, const std::string& v)
{
    line.import.database = v;
    return NeedsName("--database", v);
}

// A value that is refused leaves the encoding as it was.
std::string ImportEncoding(CommandLine& line, const std::string& v)
{
    PictureEncoding& encoding = line.import.reading.encoding;
    if (v == "cp437")
        encoding = PictureEncoding::Pc;
    else if (v == "utf8")
        encoding = PictureEncoding::Utf8;
    else
        return "--encoding takes cp437 or utf8, not \"" + v + "\"";
    return "";
}

std::string ParseImport(CommandLine& line, const std::vector<std::string>& words)
{
    return Set(line.import.input, words[0]);
}

int RunImport(const CommandLine& line, std::ostream&, std::ostream& err)
{
    return ImportCommand(line.import, err);
}

// The two spellings of the output option share one handler, and the later one given wins. The
// lambdas must capture nothing, because take is a plain function pointer.
constexpr CommandOption kRenderOptions[] = {
    {"--fields", false,
     [](CommandLine& line, const std::string&) { return Set(line.render.fields); }},
    {"--to", true,
     [](CommandLine& line, const std::string& v) { return Set(line.render.format, v); }},
    {"-o", true, RenderOutput},
    {"--output", true, RenderOutput},
    {"--utf8", false, [](CommandLine& line, const std::string&) { return Set(line.render.utf8); }},
};
constexpr CommandOption kGenSubOptions[] = {
    {"--title", true,
     [](CommandLine& line, const std::string& v) { return Set(line.gensub.title, v); }},
};
constexpr CommandOption kCheckOptions[] = {
    {"--database", true, CheckDatabase},
    {"--json", false, [](CommandLine& line, const std::string&) { return Set(line.check.json); }},
};
constexpr CommandOption kImportOptions[] = {
    {"-o", true, ImportOutput},
    {"--output", true, ImportOutput},
    {"--database", true, ImportDatabase},
    {"--encoding", true, ImportEncoding},
    {"--approximate", false,
     [](CommandLine& line, const std::string&) { return Set(line.import.reading.approximate); }},
};

// The word count of a row must cover what its parse function indexes. The --help text lists the
// rows in this order.
constexpr Command kCommands[] = {
    {"render", "FILE.SCR [--to text|ansi|html|png] [-o OUT] [--fields] [--utf8]",
     "write a picture of the design: UTF-8 text (the default),\n"
     "ANSI art, an HTML page or a PNG; OUT is by default\n"
     "FILE.txt, FILE.ans, FILE.html or FILE.png beside FILE.SCR,\n"
     "\"-\" is standard output (not for png); --fields names the\n"
     "fields of the placeholders in the HTML page; --utf8 writes\n"
     "the ANSI art in UTF-8 for a terminal, not in the PC's bytes;\n"
     "png needs libansilove (the Debian package libansilove1)\n",
     Action::Render, kRenderOptions, 1, "render takes one screen file", ParseRender, RunRender,
     nullptr},
    {"gensub", "FILE.SCR NAME [--title TITLE]",
     "write the SUB source NAME.bas of the design, as Gen Sub does\n", Action::GenSub,
     kGenSubOptions, 2, "gensub takes a screen file and a NAME", ParseGenSub, RunGenSub, nullptr},
    {"check", "FILE.SCR [--database NAME.FLD] [--json]",
     "check the design against the field records of its database\n"
     "(the one record 26 names, or NAME.FLD): one problem a line,\n"
     "FILE.SCR:ROW:COL: text, or one JSON document; writes nothing\n",
     Action::Check, kCheckOptions, 1, "check takes one screen file", ParseCheck, RunCheck,
     ReportCheckFailure},
    {"import",
     "FILE.txt|FILE.ans [-o FILE.SCR] [--database NAME.FLD]\n"
     "                [--encoding cp437|utf8] [--approximate]",
     "write the screen file of a text or ANSI picture of the\n"
     "design (by default FILE.SCR beside it); record 26 names\n"
     "NAME.FLD, or keeps the database of the file replaced; the\n"
     "picture is UTF-8 or the PC's bytes (cp437) as --encoding\n"
     "says, else as the file does; --approximate gives what the\n"
     "PC has no character for a look-alike\n",
     Action::Import, kImportOptions, 1, "import takes one picture, FILE.txt or FILE.ans",
     ParseImport, RunImport, nullptr},
};

// The lines of the usage that are no command: the full-screen program and its options.
struct UsageLine {
    std::string_view synopsis, help;
};

constexpr UsageLine kProgramLine = {"[--no-mouse]",
                                    "start the screen designer in the current folder; --no-mouse\n"
                                    "(or ZORBIX_MOUSE=0) leaves the mouse to the terminal; under\n"
                                    "GNU screen it is left there unless ZORBIX_MOUSE=1\n"};
constexpr UsageLine kInfoLines[] = {{"--help", "this text\n"}, {"--version", "the version\n"}};

constexpr size_t kHelpColumn = 25; // where the help text of every line starts

// "  zorbix SYNOPSIS", then the help beside it when there is room, else under it.
std::string UsageEntry(std::string_view synopsis, std::string_view help)
{
    std::string text = "  zorbix " + std::string(synopsis);
    const std::string indent(kHelpColumn, ' ');
    // "  zorbix " is 9 characters, so "--version" makes 18 and is padded to 25 with its help
    // beside it. A synopsis of 16 characters makes 25 already, and its help goes on the next line.
    if (text.size() < kHelpColumn)
        text.resize(kHelpColumn, ' ');
    else
        text += "\n" + indent;
    // The help must end in a line end. Without one, find returns npos, end + 1 wraps to 0 and the
    // loop would start over without end. The first line gets no indent because the text already
    // stands at the help column.
    for (size_t start = 0; start < help.size();) {
        const size_t end = help.find('\n', start);
        if (start > 0)
            text += indent;
        text += help.substr(start, end + 1 - start);
        start = end + 1;
    }
    return text;
}

// What ParseArgs finds besides the options, which go straight into the line. When help is set,
// reading stopped there and the words may be incomplete.
struct ParsedArgs {
    std::vector<std::string> words;
    bool help = false;
    std::string error;
};

// `value` is set only when the argument carries "=". "--to=html" sets "html", "--to=" sets an
// empty text, and "--to" leaves it unset so that the caller takes the next argument. A flag
// written with "=", such as "--json=1", matches no row.
const CommandOption* FindOption(std::span<const CommandOption> options, const std::string& arg,
                                std::optional<std::string>& value)
{
    for (const CommandOption& option : options) {
        const std::string name(option.name);
        if (arg == name)
            return &option;
        if (option.takes_value && arg.rfind(name + "=", 0) == 0) {
            value = arg.substr(name.size() + 1);
            return &option;
        }
    }
    return nullptr;
}

// The command's options into `line`, its other words apart. The first fault is the one
// told; what follows it is still read, so that a failure can be reported as asked (--json).
ParsedArgs ParseArgs(CommandLine& line, const std::vector<std::string>& args,
                     std::span<const CommandOption> options)
{
    ParsedArgs parsed;
    bool options_end = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as words, and so does everything after "--".
        if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
            parsed.words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        // Help wins only if nothing before it was wrong. After a fault it is looked up like
        // another option, and the first fault stays the one reported.
        if ((arg == "--help" || arg == "-h") && parsed.error.empty()) {
            parsed.help = true;
            return parsed;
        }
        std::optional<std::string> value;
        const CommandOption* option = FindOption(options, arg, value);
        std::string fault;
        // The next argument is taken as the value whatever it looks like: "-o -" names standard
        // output, and "--to --utf8" makes "--utf8" the format. A flag's take gets an empty text.
        if (option == nullptr)
            fault = "unknown option " + arg;
        else if (option->takes_value && !value && i + 1 >= args.size())
            fault = std::string(option->name) + " needs a value";
        else
            fault =
                option->take(line, option->takes_value && !value ? args[++i] : value.value_or(""));
        if (parsed.error.empty())
            parsed.error = fault;
    }
    return parsed;
}

// For faults outside a command: the row pointer stays null, so no command adds a report of its
// own.
CommandLine Usage(std::string error)
{
    CommandLine line;
    line.action = Action::UsageError;
    line.error = std::move(error);
    return line;
}

// Starts from a fresh line, so nothing read before the command's name is carried into it.
CommandLine ParseCommand(const Command& command, const std::vector<std::string>& args)
{
    CommandLine line;
    line.action = command.action;
    // Set before anything can go wrong, because a misused command still needs its row for the
    // failure report.
    line.command = &command;
    const ParsedArgs parsed = ParseArgs(line, args, command.options);
    if (parsed.help) {
        line.action = Action::Help;
        return line;
    }
    std::string error = parsed.error;
    // A fault in the options goes before a wrong number of words.
    if (error.empty() && parsed.words.size() != command.words)
        error = command.words_wanted;
    if (error.empty()) {
        error = command.parse(line, parsed.words);
    } else if (parsed.words.size() == command.words) {
        // The result is dropped, as the first fault is already known. With "check --json --bogus
        // A.SCR" the unknown option is the error, but A.SCR still reaches check.input, so the JSON
        // names the file instead of null. The count must match here as well, since parse indexes
        // the words.
        command.parse(line, parsed.words); // what it names, for the failure's report
    }
    if (!error.empty()) {
        // Replaces the command's own action, so that RunCommand throws the error instead of
        // running the command.
        line.action = Action::UsageError;
        line.error = error;
    }
    return line;
}

} // namespace

std::span<const Command> Commands() { return kCommands; }

std::string UsageText()
{
    std::string text = "Usage:\n" + UsageEntry(kProgramLine.synopsis, kProgramLine.help);
    for (const Command& command : kCommands)
        text += UsageEntry(std::string(command.name) + " " + std::string(command.synopsis),
                           command.help);
    for (const UsageLine& line : kInfoLines)
        text += UsageEntry(line.synopsis, line.help);
    return text + "Exit status: 0 done, 1 a file could not be read or written (or check found\n"
                  "problems), 2 bad usage.\n";
}

// Only --no-mouse lets the loop go on; whatever else comes first decides the result and returns.
// When the arguments run out, the default action, the full-screen program, stands.
CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.action = Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = Action::Version;
            return line;
        }
        // The command gets just the arguments after its name, so options such as --help are from
        // there on read by ParseArgs.
        for (const Command& command : kCommands)
            if (arg == command.name)
                return ParseCommand(command, {args.begin() + static_cast<long>(i) + 1, args.end()});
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
    // Only Failure is caught; another exception passes to the caller.
    try {
        switch (command.action) {
        case Action::Help: out << UsageText(); return 0;
        case Action::Version: out << "zorbix " << kVersion << '\n'; return 0;
        // Thrown to reach the handler below, where status 2 also brings the hint about --help.
        case Action::UsageError: throw Failure{command.error, 2};
        case Action::FullScreen: return 2; // main runs it
        default: break;
        }
        if (command.command != nullptr)
            return command.command->run(command, out, err);
    } catch (const Failure& failure) {
        // The command's own report goes to standard output and the message to standard error, so a
        // reader of the JSON does not find the message mixed in. A fault outside a command has no
        // row, hence the null test.
        if (command.command != nullptr && command.command->report_failure != nullptr)
            command.command->report_failure(command, failure.text, out);
        err << "zorbix: " << TerminalSafe(failure.text) << '\n'; // names come from outside
        if (failure.status == 2)
            err << "Try 'zorbix --help'.\n"; // the usage itself only when asked for
        return failure.status;
    }
    // Reached only when the action needs a command's row and the line has none.
    return 2;
}

} // namespace zorbix
