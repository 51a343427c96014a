#include "app/import_command.h"

#include <algorithm>

#include "app/check_command.h"
#include "app/cli.h"
#include "app/command_support.h"
#include "fielddb/database_check.h"
#include "formats/picture_reader.h"
#include "platform/files.h"
#include "platform/path_files.h"

namespace zorbix {
namespace {

constexpr size_t kPictureLimit = 1 << 20; // far more than 25 lines of any art

// One kind of picture that import reads: adding a kind is adding a row.
struct PictureSource {
    std::string_view extension; // of the input, case ignored
    std::string_view what;      // for the message that lists the kinds
    PictureRead (*read)(const std::string& bytes, const PictureReading& how);
};

constexpr PictureSource kPictureSources[] = {
    {".txt", "a text picture FILE.txt", ReadTextPicture},
    {".ans", "ANSI art FILE.ans", ReadAnsiPicture},
};

const PictureSource& SourceOf(const std::string& input)
{
    std::string kinds;
    for (const PictureSource& source : kPictureSources) {
        const std::string extension(source.extension);
        if (input.size() > extension.size() &&
            SameIgnoringCase(input.substr(input.size() - extension.size()), extension))
            return source;
        kinds += (kinds.empty() ? "" : " or ") + std::string(source.what);
    }
    throw Failure{"import reads " + kinds + ", not " + TerminalText(input), 2};
}

std::vector<std::string> SourceExtensions()
{
    std::vector<std::string> extensions;
    for (const PictureSource& source : kPictureSources)
        extensions.emplace_back(source.extension);
    return extensions;
}

// Why `name` cannot be record 26: it must be a name Load takes, a bare .FLD name of
// printable ASCII; "" when it can.
std::string DatabaseNameFault(const std::string& name)
{
    bool printable = name.size() <= static_cast<size_t>(kScreenRecordLength);
    for (const char ch : name)
        printable = printable && ch > 32 && ch < 127;
    if (!printable || !IsBareName(name) || !EndsInFld(name) ||
        name.find_first_of("?*\\") != std::string::npos)
        return "the name of a .FLD file beside the screen file";
    return "";
}

// The database that the screen file at `output` names (record 26, or its base name's for
// a file of lines only); "" when nothing is there. What is there and is no screen file is
// never replaced.
std::string OldDatabase(const std::string& output)
{
    switch (PathKindAt(output)) {
    case PathKind::None: return "";
    case PathKind::Link:
        throw Failure{"Cannot write " + TerminalText(output) + ": it is a symbolic link"};
    case PathKind::Other:
        throw Failure{"Cannot write " + TerminalText(output) + ": not a regular file"};
    case PathKind::Regular: break;
    }
    FileHead head;
    try {
        head = ReadFileHead(output, kScreenFileBytes);
    } catch (const FileError& e) {
        throw Failure{e.what()};
    }
    if (const std::string fault = ScreenFileFault(output, head.data, head.size); !fault.empty())
        throw Failure{fault + "; import replaces screen files only"};
    return ScreenDatabaseName(output, SplitScreenFile(head.data));
}

// Record 26 of the new file: --database, else what the file replaced names, when that is a
// name --database would take (a hostile one is not carried over).
std::string NewDatabase(const ImportOptions& options, const std::string& output)
{
    const std::string old = OldDatabase(output);
    if (!options.database.empty())
        return options.database;
    if (old.empty())
        throw Failure{TerminalText(output) +
                          " would name no program database: give one with --database NAME.FLD",
                      2};
    if (const std::string fault = DatabaseNameFault(old); !fault.empty())
        throw Failure{TerminalText(output) + " names " + TerminalText(old) +
                          " as its program database, which is not " + fault +
                          ": give one with --database NAME.FLD",
                      2};
    return old;
}

// What `count` findings of one kind are, for a line that counts them.
std::string Counted(FindingKind kind, size_t count)
{
    const std::string n = std::to_string(count);
    switch (kind) {
    case FindingKind::StrayBlocks: return n + " runs of blocks are no field's placeholder";
    case FindingKind::NoPlaceholder:
        return n + " fields are placed where the design holds no placeholder";
    case FindingKind::Length: return n + " placeholders are not as long as their field's format";
    case FindingKind::Overlap: return n + " placeholders overlap another one";
    case FindingKind::Outside: return n + " fields are placed outside the design";
    case FindingKind::MapCells:
    case FindingKind::NotOnDesign:
    case FindingKind::Database: break;
    }
    return n + " problems";
}

// A path as a shell takes it back: quoted when it holds more than plain name characters.
std::string ShellWord(const std::string& path)
{
    const bool plain =
        !path.empty() && path.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "abcdefghijklmnopqrstuvwxyz"
                                                "0123456789._/+-,:@%") == std::string::npos;
    if (plain && path[0] != '-')
        return path;
    std::string quoted = "'";
    for (const char ch : path)
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return (path[0] == '-' ? "./" : "") + quoted + "'";
}

// What the check finds in the file written, one line per kind: a kind found once is told
// where, as check tells it; one found more often is counted, and check lists them all.
void WriteCheckSummary(std::ostream& err, const std::string& output, const DesignCheck& check)
{
    std::vector<std::pair<FindingKind, std::vector<Finding>>> kinds; // in the order found
    for (const Finding& f : check.problems) {
        auto it = std::find_if(kinds.begin(), kinds.end(),
                               [&](const auto& kind) { return kind.first == f.kind; });
        if (it == kinds.end())
            it = kinds.insert(kinds.end(), {f.kind, {}});
        it->second.push_back(f);
    }
    for (const auto& [kind, findings] : kinds) {
        if (findings.size() == 1)
            WriteProblems(err, output, DesignCheck{findings, {}});
        else
            err << "zorbix: note: " << Counted(kind, findings.size()) << "; zorbix check "
                << TerminalText(ShellWord(output)) << " lists them\n";
    }
}

} // namespace

int ImportCommand(const ImportOptions& options, std::ostream& err)
{
    const PictureSource& source = SourceOf(options.input);
    const std::string output = options.output.empty()
                                   ? OutputBeside(options.input, SourceExtensions(), ".SCR")
                                   : options.output;
    if (const std::string fault = DatabaseNameFault(options.database);
        !options.database.empty() && !fault.empty())
        throw Failure{"--database takes " + fault + ", not " + TerminalText(options.database), 2};
    FileHead head;
    try {
        head = ReadFileHead(options.input, kPictureLimit);
    } catch (const FileError& e) {
        throw Failure{e.what()};
    }
    if (head.size > static_cast<int64_t>(kPictureLimit))
        throw Failure{TerminalText(options.input) + " is too large for a picture of 25 lines"};
    const PictureRead read = source.read(head.data, options.reading);
    if (read.fault) { // where, as compilers and editors name a place: FILE:LINE:COLUMN:
        err << TerminalText(options.input) << ':' << read.fault->line << ':' << read.fault->column
            << ": " << TerminalText(read.fault->text) << '\n';
        return 1;
    }
    const std::string database = NewDatabase(options, output);
    ScreenFileText screen{read.lines, database};
    try {
        WriteFileAt(output, ScreenFileBytes(screen.lines, database), options.input, true);
    } catch (const FileError& e) {
        throw Failure{e.what()};
    }
    for (const std::string& note : read.notes)
        err << "zorbix: note: " << note << '\n';
    WriteCheckSummary(err, output, CheckScreenFile(output, screen, ""));
    return 0;
}

} // namespace zorbix
