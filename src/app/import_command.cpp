#include "app/import_command.h"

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
constexpr size_t kTailLimit = 1 << 20;    // what an old screen file keeps past record 26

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

// Record 26 must be a name Load takes: a bare .FLD name of printable ASCII.
void CheckDatabaseName(const std::string& name)
{
    bool printable = name.size() <= static_cast<size_t>(kScreenRecordLength);
    for (const char ch : name)
        printable = printable && ch > 32 && ch < 127;
    if (!printable || !IsBareName(name) || !EndsInFld(name) ||
        name.find_first_of("?*\\") != std::string::npos)
        throw Failure{"--database takes the name of a .FLD file beside the screen file, not " +
                          TerminalText(name),
                      2};
}

// The old screen file at `output`, when it is one: its record 26 and what lies past it.
struct OldScreen {
    std::string database_name, tail;
};

OldScreen ReadOld(const std::string& output)
{
    OldScreen old;
    try {
        const FileHead head = ReadFileHead(output, kScreenFileBytes + kTailLimit);
        if (!ScreenFileFault(output, head.data, head.size).empty())
            return old;
        old.database_name = SplitScreenFile(head.data).database_name;
        if (head.size <= static_cast<int64_t>(head.data.size()) &&
            head.data.size() > kScreenFileBytes)
            old.tail = head.data.substr(kScreenFileBytes);
    } catch (const FileError&) {
        // none there, or not a file to read: nothing to keep
    }
    return old;
}

} // namespace

int ImportCommand(const ImportOptions& options, std::ostream& err)
{
    const PictureSource& source = SourceOf(options.input);
    const std::string output = options.output.empty()
                                   ? OutputBeside(options.input, SourceExtensions(), ".SCR")
                                   : options.output;
    if (!options.database.empty())
        CheckDatabaseName(options.database);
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
    const OldScreen old = ReadOld(output);
    const std::string database = options.database.empty() ? old.database_name : options.database;
    if (database.empty())
        throw Failure{TerminalText(output) +
                          " would name no program database: give one with --database NAME.FLD",
                      2};
    ScreenFileText screen{read.lines, database};
    try {
        WriteFileAt(output, ScreenFileBytes(screen.lines, database) + old.tail, options.input);
    } catch (const FileError& e) {
        throw Failure{e.what()};
    }
    for (const std::string& note : read.notes)
        err << "zorbix: note: " << note << '\n';
    WriteProblems(err, output, CheckScreenFile(output, screen, ""));
    return 0;
}

} // namespace zorbix
