/*
 * Turns a screen file and its field records into findings, written as terminal lines or as one
 * JSON document. CheckCommand reads the screen and hands it to CheckScreenFile, which settles the
 * database path, looks for faults in the database and only then loads its records for CheckDesign.
 * A step that fails returns its own problems at once, so the design is compared only with records
 * that could be read. JSON strings are first gathered as code points, from CP437 or UTF-8, and
 * then escaped in one place.
 */
#include "app/check_command.h"

#include "app/cli.h"
#include "app/command_support.h"
#include "fielddb/database_check.h"
#include "fielddb/field_table.h"
#include "formats/cp437.h"
#include "formats/text.h"
#include "platform/files.h"
#include "platform/path_files.h"
#include "platform/record_file.h"

namespace zorbix {
namespace {

// The database's file, or the reason there is none.
OrReason<std::string> DatabasePath(const std::string& path, const ScreenFileText& screen,
                                   const std::string& database)
{
    if (database.empty()) {
        // As Load takes it: a screen file naming no database is BASE.SCR's BASE.FLD.
        return FieldFileBeside(FolderOf(path), ScreenDatabaseName(path, screen));
    }
    // Both tests must hold: a regular file is found, and the name given ends in .FLD. The path
    // handed on is the one the search returned, not the text given.
    std::optional<std::string> found = FindRegularFile(FolderOf(database), BaseName(database));
    if (!found || !EndsInFld(database))
        return OrReason<std::string>::Because("Cannot open " + database +
                                              ": not a regular .FLD file");
    return {std::move(found), ""};
}

// A problem of the database as a whole has record number 0, which JsonFindings writes as null for
// both the field and the record.
Finding DatabaseProblem(std::string text)
{
    return {kDatabaseNameRecord, 1, std::move(text), 0, "", FindingKind::Database};
}

std::string JsonString(const std::u32string& text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char32_t cp : text) {
        if (cp == '"' || cp == '\\') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp < 32 || cp == 127 || (cp >= 0x80 && cp < 0xA0)) {
            out += "\\u00";
            out += kHex[(cp >> 4) & 15];
            out += kHex[cp & 15];
        } else {
            out += EncodeUtf8(cp);
        }
    }
    return out + "\"";
}

// Control codes and 127 keep their own number instead of going through the CP437 table, so that
// JsonString escapes them. Byte 255 becomes a no-break space.
std::string JsonFromCp437(const std::string& cp437)
{
    std::u32string text;
    for (const char ch : cp437) {
        const auto code = static_cast<uint8_t>(ch);
        text += code == 255                ? U'\u00A0'
                : code < 32 || code == 127 ? char32_t(code)
                                           : Cp437ToUnicode(code);
    }
    return JsonString(text);
}

// A byte that does not decode becomes U+FFFD and is stepped over alone, so a path that is not
// UTF-8 still gives a valid JSON string.
std::string JsonFromUtf8(const std::string& utf8)
{
    std::u32string text;
    for (size_t i = 0; i < utf8.size();) {
        const std::optional<Utf8Char> ch = DecodeUtf8(utf8, i);
        text += ch ? ch->code_point : U'\uFFFD';
        i += ch ? ch->length : 1;
    }
    return JsonString(text);
}

std::string JsonFindings(const std::vector<Finding>& findings)
{
    std::string out = "[";
    for (size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        out += i == 0 ? "\n    " : ",\n    ";
        out += "{\"row\": " + std::to_string(f.row) + ", \"column\": " + std::to_string(f.col) +
               ", \"field\": " + (f.record == 0 ? "null" : JsonFromCp437(f.field)) +
               ", \"record\": " + (f.record == 0 ? "null" : std::to_string(f.record)) +
               ", \"text\": " + JsonFromCp437(f.text) + "}";
    }
    return out + (findings.empty() ? "]" : "\n  ]");
}

} // namespace

DesignCheck CheckScreenFile(const std::string& path, const ScreenFileText& screen,
                            const std::string& database)
{
    DesignCheck check;
    const OrReason<std::string> fld = DatabasePath(path, screen, database);
    if (!fld) {
        check.problems.push_back(DatabaseProblem(fld.reason));
        return check;
    }
    if (std::vector<std::string> faults = ReadOnlyDatabaseFaults(*fld); !faults.empty()) {
        for (std::string& fault : faults)
            check.problems.push_back(DatabaseProblem(std::move(fault)));
        return check;
    }
    std::vector<NumberedRecord> fields;
    try {
        const RecordFile file =
            RecordFile::Open(*fld, kFieldRecordLength, RecordFile::Mode::ReadOnly);
        // Only records starting with 'U' are kept. Each carries its number n, because its place in
        // the vector no longer tells it once others are skipped.
        ForEachFieldRecord(file, [&](int16_t n, std::string_view bytes) {
            if (bytes[0] == 'U')
                fields.push_back({n, FieldRecord(std::string(bytes))});
        });
    } catch (const FileError& e) {
        // A file error becomes a finding, so the command still reports in its usual form; records
        // gathered before it are dropped.
        check.problems.push_back(DatabaseProblem(e.what()));
        return check;
    }
    return CheckDesign(screen.lines, fields);
}

void WriteProblems(std::ostream& out, const std::string& path, const DesignCheck& check)
{
    const std::string shown = TerminalText(path);
    for (const Finding& f : check.problems)
        out << shown << ':' << f.row << ':' << f.col << ": " << Cp437Text(f.text) << '\n';
}

// After a usage error the input may never have been set; an empty one is written as null.
void WriteCheckFailure(const CheckOptions& options, const std::string& error, std::ostream& out)
{
    out << "{\n  \"file\": " << (options.input.empty() ? "null" : JsonFromUtf8(options.input))
        << ",\n  \"error\": " << JsonFromUtf8(error) << "\n}\n";
    out.flush();
}

int CheckCommand(const CheckOptions& options, std::ostream& out, std::ostream&)
{
    const ScreenFileText screen = ReadScreen(options.input).screen;
    const DesignCheck check = CheckScreenFile(options.input, screen, options.database);
    if (options.json) {
        out << "{\n  \"file\": " << JsonFromUtf8(options.input)
            << ",\n  \"problems\": " << JsonFindings(check.problems)
            << ",\n  \"notes\": " << JsonFindings(check.notes) << "\n}\n";
    } else {
        WriteProblems(out, options.input, check);
        const std::string shown = TerminalText(options.input);
        for (const Finding& f : check.notes)
            out << shown << ':' << f.row << ':' << f.col << ": note: " << Cp437Text(f.text) << '\n';
    }
    // Flushing first brings out write errors still held in the buffer. Without it the test below
    // could miss them and the command could end with status 0.
    out.flush();
    if (!out)
        throw Failure{"Cannot write to standard output"};
    // Notes are printed but do not change the exit status.
    return check.problems.empty() ? 0 : 1;
}

} // namespace zorbix
