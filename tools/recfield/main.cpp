// recfield: makes, lists, checks and changes RecField databases and their key indexes.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fielddb/field_table.h"
#include "formats/field_record.h"
#include "index/index_file.h"
#include "index/index_rules.h"
#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "recfield/recfield_lib.h"
#include "version.h"

namespace {

using namespace zorbix;

// Runs one database command per call: main looks the first argument up in a table and passes the
// rest to the function found there. That function checks its arguments, calls the recfield
// library, prints the outcome and returns the exit status. Wrong usage travels to main as a
// UsageError and gives status 2, while a std::exception gives status 1. Add and Change both read
// their options through FieldOptions, but Add fills in defaults where Change leaves a value unset.
constexpr char kUsage[] =
    "Usage:\n"
    "  recfield create NAME DEFINITION   make NAME.FLD, NAME.key, NAME.F1, NAME.F2\n"
    "  recfield list NAME.FLD            the field records as a table\n"
    "  recfield index NAME.FLD N         the entries of index N in key order\n"
    "  recfield check NAME.FLD           check the indexes and their agreement with the\n"
    "                                    field records; one line per fault\n"
    "  recfield add NAME.FLD --name NAME --format F [--type T] [--case U|L|A] [--key Y|N]\n"
    "               [--decimals N] [--length N] [--comment C] [--row R] [--col C]\n"
    "  recfield change NAME.FLD FIELDNAME [--name NAME] [--format F] [--type T]\n"
    "               [--case U|L|A] [--key Y|N] [--decimals N] [--length N] [--comment C]\n"
    "               [--force]        change the field where it stands: its record number\n"
    "                                    stays; a new placeholder width for a placed field\n"
    "                                    needs --force\n"
    "  recfield delete NAME.FLD FIELDNAME\n"
    "  recfield repair NAME.FLD          rebuild both indexes from the field records,\n"
    "                                    keeping the old ones as NAME.key.bak, NAME.F1.bak,\n"
    "                                    NAME.F2.bak\n"
    "  recfield --help | --version\n"
    "\n"
    "DEFINITION: one field per line, values separated by \"|\":\n"
    "  name | type | case | key | decimals | length | format | comment [| row | col]\n"
    "Values in double quotes keep their blanks and may hold \"|\"; lines starting with #\n"
    "are comments. Index 1 is keyed by program name (8) + field name (16), index 2 by\n"
    "field name (16).\n"
    "NAME is a DOS name: at most 8 letters, digits or _-$~!#%&@.\n"
    "Exit status: 0 done, 1 bad data (or faults found), 2 bad usage.\n";

// Not derived from std::exception, so main's general handler cannot take it and status 2 stays
// apart from status 1.
struct UsageError {
    std::string text;
};

// Takes plain digits only, so a sign, a blank or a decimal point is refused. Five digits at most
// keep the value within 99999, which std::stoi can convert; leading zeros are fine, "007" gives 7.
// Narrower ranges are up to the caller, as Index does for N.
int ParseNumber(const std::string& text, const std::string& what)
{
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError{what + " must be a number: \"" + text + "\""};
    return std::stoi(text);
}

int Create(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        throw UsageError{"create takes NAME and DEFINITION"};
    // Built the same way as in CreateDatabase, so the existence test looks at the very file that
    // would be written.
    const std::string fld = DirectoryPart(args[0]) + BaseOf(args[0]) + ".FLD";
    // CreateDatabase replaces files without asking, so an existing database has to be stopped
    // here.
    if (FileExists(fld)) {
        std::cerr << "recfield: " << TerminalSafe(fld)
                  << " already exists; remove it to create it anew\n";
        return 1;
    }
    // CreateDatabase makes this test too, but here it comes before the definition is read, so a
    // bad name is reported ahead of any fault in the definition.
    RequireDosName(args[0]);
    CreateDatabase(args[0], ReadDefinitionFile(args[1]));
    return 0;
}

int List(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        throw UsageError{"list takes NAME.FLD"};
    RecoverDatabase(args[0]);
    RecordFile file = RecordFile::Open(args[0], kFieldRecordLength, RecordFile::Mode::ReadOnly);
    if (file.Records() > kMaxFieldRecords) // not one record of it is listed
        throw RecfieldError(FieldFileSizeFault(file));
    // The column widths are repeated in the row format below; change both together.
    std::printf("%5s %-2s %-16s %-30s %3s %3s\n", "Rec", "St", "Name", "Format", "Row", "Col");
    // Record numbers start at 1, as in the index entries, so the Rec column can be compared with
    // the output of the index command.
    for (int64_t n = 1; n <= file.Records(); ++n) {
        const FieldRecord r(file.Read(n));
        // Names and formats come from the file: escaped as check shows them, so that no
        // byte of theirs acts on the terminal.
        std::printf("%5lld %-2s %-16s %-30s %3d %3d\n", static_cast<long long>(n),
                    r.Get(kStatus) == std::string(1, '\0') ? "" : Escaped(r.Get(kStatus)).c_str(),
                    Escaped(Stripped(r.Name())).c_str(), Escaped(Stripped(r.Format())).c_str(),
                    r.RowPos(), r.ColPos());
    }
    // A partial record at the end is only a note on standard error: the whole records have been
    // listed and the status stays 0.
    if (const int64_t tail = file.Size() % kFieldRecordLength; tail != 0)
        std::cerr << "recfield: " << TerminalSafe(args[0]) << ": its last " << tail
                  << " bytes are not a whole record; they are not listed\n";
    return 0;
}

int Index(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        throw UsageError{"index takes NAME.FLD and N"};
    const int n = ParseNumber(args[1], "N");
    // Tested before the database is opened, so a number out of range counts as wrong usage and
    // gives status 2.
    if (n < 1 || n > 20)
        throw UsageError{"N must be 1-20"};
    const std::vector<IndexEntry> entries = ListIndex(args[0], n); // before any output
    std::printf("%5s %5s  %s\n", "Node", "Rec", "Key");
    for (const IndexEntry& e : entries)
        std::printf("%5d %5d  %s\n", e.node, e.record_number, Escaped(e.key).c_str());
    return 0;
}

int Check(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        throw UsageError{"check takes NAME.FLD"};
    const std::vector<std::string> faults = CheckDatabase(args[0]);
    // Fault lines go to standard output and the closing count to standard error, so a redirected
    // list holds nothing but faults.
    for (const std::string& fault : faults)
        std::cout << TerminalSafe(fault) << '\n';
    if (faults.empty())
        return 0;
    std::cerr << "recfield: " << TerminalSafe(args[0]) << ": " << faults.size()
              << (faults.size() == 1 ? " fault" : " faults") << "; recfield repair "
              << TerminalSafe(args[0]) << " rebuilds the key index from the field records\n";
    // Faults found give the same status as a check that could not be carried out, so a script must
    // read the output to tell them apart.
    return 1;
}

// The options of a field from args[first] on ("--name X" or "--name=X"), each of `known`;
// a later one of the same name wins. --force alone takes no value, where `known` has it.
std::map<std::string, std::string> FieldOptions(const std::vector<std::string>& args, size_t first,
                                                const std::vector<std::string>& known)
{
    std::map<std::string, std::string> options;
    for (size_t i = first; i < args.size(); ++i) {
        std::string option = args[i], value;
        // Only the part before the first "=" is compared with the known names. Without a "=" find
        // returns npos and substr keeps the whole argument.
        const bool is_known = std::find(known.begin(), known.end(),
                                        option.substr(0, option.find('='))) != known.end();
        if (!is_known)
            throw UsageError{"unknown option " + option};
        if (option == "--force") {
            options[option] = "";
            continue;
        }
        if (const size_t eq = option.find('=');
            option.rfind("--", 0) == 0 && eq != std::string::npos) {
            // Split at the first "=", so "--comment=a=b" gives the value "a=b"; "--comment=" gives
            // an empty value, which still counts as given.
            value = option.substr(eq + 1);
            option.resize(eq);
        } else if (i + 1 < args.size()) {
            // Moving i on keeps the value from being read as the next option. The value is taken
            // whatever it looks like, even if it starts with "--".
            value = args[++i];
        } else {
            throw UsageError{"option " + option + " needs a value"};
        }
        options[option] = value;
    }
    return options;
}

// The options Add and Change have in common; each adds its own to a copy. Change does not add
// --row and --col, so it refuses them as unknown.
const std::vector<std::string> kFieldOptions = {"--name", "--format",   "--type",   "--case",
                                                "--key",  "--decimals", "--length", "--comment"};

// Keeps an option that was left out (nullopt) apart from one given with an empty value. Change
// depends on this: the first leaves the record's value alone, the second asks for an empty one.
std::optional<std::string> Given(const std::map<std::string, std::string>& options,
                                 const std::string& option)
{
    const auto it = options.find(option);
    return it == options.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// An absent option gives nullopt, but one that is present must hold a number: an empty value
// throws a UsageError naming the option.
std::optional<int> GivenNumber(const std::map<std::string, std::string>& options,
                               const std::string& option)
{
    const std::optional<std::string> text = Given(options, option);
    return text ? std::optional<int>(ParseNumber(*text, option)) : std::nullopt;
}

int Add(const std::vector<std::string>& args)
{
    if (args.empty())
        throw UsageError{"add takes NAME.FLD and the field's options"};
    std::vector<std::string> known = kFieldOptions;
    known.insert(known.end(), {"--row", "--col"});
    const std::map<std::string, std::string> options = FieldOptions(args, 1, known);
    FieldDefinition f;
    f.name = Given(options, "--name").value_or("");
    // The fallback is the value f already holds, so the defaults for type, case and key are kept
    // in one place, FieldDefinition.
    f.type = Given(options, "--type").value_or(f.type);
    f.field_case = Given(options, "--case").value_or(f.field_case);
    f.key = Given(options, "--key").value_or(f.key);
    f.decimals = GivenNumber(options, "--decimals").value_or(0);
    f.length = GivenNumber(options, "--length").value_or(0);
    f.format = Given(options, "--format").value_or("");
    f.comment = Given(options, "--comment").value_or("");
    // Without --row and --col both stay 0, which marks the field as not placed on the design.
    f.row = GivenNumber(options, "--row").value_or(0);
    f.col = GivenNumber(options, "--col").value_or(0);
    if (!options.count("--name"))
        throw UsageError{"add needs --name"};
    // Catches a format that was left out as well as one of blanks only, since both are empty once
    // stripped.
    if (Stripped(f.format).empty())
        throw UsageError{"add needs --format: a field without a format has no placeholder"};
    const int16_t number = AddField(args[0], f);
    std::cout << "Added " << Escaped(Stripped(f.name)) << " as record " << number << '\n';
    return 0;
}

int Change(const std::vector<std::string>& args)
{
    // An option in second place means the field name was forgotten: in "change A.FLD --type N" the
    // word "--type" would otherwise be taken as the field to change.
    if (args.size() < 2 || args[1].rfind("--", 0) == 0)
        throw UsageError{"change takes NAME.FLD, FIELDNAME and the options to change"};
    std::vector<std::string> known = kFieldOptions;
    known.push_back("--force");
    const std::map<std::string, std::string> options = FieldOptions(args, 2, known);
    FieldChange change;
    // Unset values are passed on as unset; ChangeField fills them from the record.
    change.name = Given(options, "--name");
    change.type = Given(options, "--type");
    change.field_case = Given(options, "--case");
    change.key = Given(options, "--key");
    change.decimals = GivenNumber(options, "--decimals");
    change.length = GivenNumber(options, "--length");
    change.format = Given(options, "--format");
    change.comment = Given(options, "--comment");
    change.force = options.count("--force") != 0;
    // --force changes nothing by itself, so it is left out of the count: --force alone gives 1 ==
    // 1 and is refused, --force with --type gives 2 and goes on, and no option at all gives 0 == 0
    // and is refused.
    if (options.size() == (change.force ? 1u : 0u))
        throw UsageError{"change needs at least one of --name, --format, --type, --case, --key, "
                         "--decimals, --length, --comment"};
    // Only a format that was given is tested; without --format the record keeps the one it has.
    if (change.format && Stripped(*change.format).empty())
        throw UsageError{"--format may not be blank: a field without a format has no placeholder"};
    const ChangedField changed = ChangeField(args[0], args[1], change);
    // Shows the name the field was looked up by, so after a rename this is the old name.
    std::cout << "Changed " << Escaped(args[1]) << ", record " << changed.number << '\n';
    // The change has been made by now, so this is a note on standard error and the status stays 0.
    if (changed.placeholder_differs)
        std::cerr << "recfield: the placeholder of " << Escaped(args[1]) << " at row "
                  << changed.row << ", column " << changed.col
                  << " no longer matches its format; zorbix check reports it until the field "
                     "is placed again\n";
    return 0;
}

int Delete(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        throw UsageError{"delete takes NAME.FLD and FIELDNAME"};
    // A failure leaves by exception, so the line below is printed only when the delete went
    // through. Add, Change and Repair work the same way.
    const int16_t number = DeleteField(args[0], args[1]);
    std::cout << "Deleted " << Escaped(args[1]) << ", record " << number << '\n';
    return 0;
}

int Repair(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        throw UsageError{"repair takes NAME.FLD"};
    const int count = RepairDatabase(args[0]);
    std::cout << "Rebuilt the key index of " << TerminalSafe(args[0]) << " from " << count
              << (count == 1 ? " field" : " fields") << "; the old files are kept as .bak\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Drops the program name, so args[0] is the command.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << "recfield: no command given\nTry 'recfield --help'.\n";
        return 2;
    }
    // Help and version are answered before the table is consulted and need no entry in it. Help
    // that was asked for goes to standard output with status 0.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << "recfield " << kVersion << '\n';
        return 0;
    }
    // A new command needs its entry here and its lines in kUsage. All functions share one
    // signature, so each has to check the number of its own arguments.
    const std::map<std::string, int (*)(const std::vector<std::string>&)> commands = {
        {"create", Create}, {"list", List},     {"index", Index},   {"check", Check},
        {"add", Add},       {"change", Change}, {"delete", Delete}, {"repair", Repair},
    };
    const auto it = commands.find(args[0]);
    try {
        // Thrown inside the try block so that an unknown command gets the same message form and
        // status as other wrong usage.
        if (it == commands.end())
            throw UsageError{"unknown command " + args[0]};
        // The command name is cut off, so in the command functions args[0] is the first operand.
        return it->second(std::vector<std::string>(args.begin() + 1, args.end()));
    } catch (const UsageError& e) {
        // The usage itself only when asked for.
        std::cerr << "recfield: " << TerminalSafe(e.text) << "\nTry 'recfield --help'.\n";
        return 2;
    } catch (const std::exception& e) {
        // RecfieldError arrives here through std::runtime_error. The text may quote names from
        // files or the command line, so it goes through TerminalSafe like the usage message above.
        std::cerr << "recfield: " << TerminalSafe(e.what()) << '\n';
        return 1;
    }
}
