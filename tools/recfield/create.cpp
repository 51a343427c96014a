// Making a database: its field records from the definition and its two index trees.
#include <algorithm>

#include "index/index_file.h"
#include "platform/files.h"
#include "platform/names.h"
#include "platform/record_file.h"
#include "recfield/recfield_internal.h"

namespace zorbix {
namespace {

// Inserts the median of sorted[low, high) first, then each half the same way.
void AddBalanced(IndexManager& indexes, int n, const KeyList& sorted, size_t low, size_t high)
{
    // An empty half ends the recursion, and an empty key list adds nothing.
    if (low >= high)
        return;
    // With five different keys the first middle is 0 + 5 / 2 = 2, and the positions go in as 2, 1,
    // 0, 4, 3.
    const size_t middle = low + (high - low) / 2;
    // Equal keys must go in record order, so an earlier equal key is never added later.
    size_t first = middle;
    // For keys A B B B C the middle is 2 and the step back gives 1, so the three B entries go in
    // at positions 1, 2 and 3 in that order. Stopping at low is enough: what lies before it has
    // been added already.
    while (first > low && sorted[first - 1].first == sorted[middle].first)
        --first;
    AddKey(indexes, n, sorted[first].first, sorted[first].second);
    AddBalanced(indexes, n, sorted, low, first);
    AddBalanced(indexes, n, sorted, first + 1, high);
}

} // namespace

std::string BasePath(const std::string& name) { return DirectoryPart(name) + BaseOf(name); }

std::string KeyFileOf(const std::string& name) { return BasePath(name) + ".key"; }

void RequireDosName(const std::string& name)
{
    const std::string file = name.substr(DirectoryPart(name).size());
    if (!IsDosName(file))
        throw RecfieldError("\"" + file +
                            "\" is not a database name the family can use: at most 8 letters, "
                            "digits or _-$~!#%&@, then .FLD");
}

void OpenIndexes(IndexManager& indexes, const std::string& fld_name)
{
    for (int n = 1; n <= 2; ++n)
        indexes.IndexOpen(n, fld_name);
}

void AddKey(IndexManager& indexes, int n, const std::string& key_text, int16_t record_number)
{
    const int16_t node =
        indexes.IndexCommand(IndexOp::Add, n, {.key = key_text, .record = record_number}).node;
    // The node of the reply serves as the result code here: 1 means the key went in, and another
    // value ends up in the message.
    if (node != 1)
        throw RecfieldError("Index " + std::to_string(n) + " refused the key \"" + key_text +
                            "\" (" + std::to_string(node) + ")");
}

void BuildIndexes(IndexManager& indexes, const std::string& base, KeyList program_keys,
                  KeyList name_keys)
{
    // Both indexes must be created before OpenIndexes can open them, and the adding needs them
    // open.
    indexes.IndexCreate(1, base, kProgramKeyLength, base);
    indexes.IndexCreate(2, base, kNameKeyLength, base);
    OpenIndexes(indexes, base + ".FLD");
    const auto by_key = [](const auto& a, const auto& b) { return a.first < b.first; };
    // The sort must be stable: the lists arrive in record order, and AddBalanced relies on equal
    // keys still standing that way.
    std::stable_sort(program_keys.begin(), program_keys.end(), by_key);
    std::stable_sort(name_keys.begin(), name_keys.end(), by_key);
    AddBalanced(indexes, 1, program_keys, 0, program_keys.size());
    AddBalanced(indexes, 2, name_keys, 0, name_keys.size());
}

FieldRecord MakeFieldRecord(const FieldDefinition& f, const std::string& program_name,
                            int16_t record_number)
{
    FieldRecord record;
    record.Set(kStatus, "U");
    record.Set({1, 3}, "");
    record.Set(kFieldName, f.name);
    record.Set(kFieldType, f.type);
    record.Set(kFieldCase, f.field_case);
    record.Set(kFieldKey, f.key);
    record.Set(kNumberDec, DecimalText(f.decimals, 2));
    record.Set(kFieldLength, DecimalText(f.length, 2));
    record.Set(kFieldFormat, f.format);
    record.SetPosition(f.row, f.col);
    record.Set(kProgramName, program_name);
    record.Set(kComment, f.comment);
    record.SetRecordNumber(record_number);
    return record;
}

void CreateDatabase(const std::string& base_name, const std::vector<FieldDefinition>& fields)
{
    // A folder stays and an extension goes, so "demo/SAMPLE.FLD" and "demo/SAMPLE" make the same
    // files.
    const std::string base = BasePath(base_name);
    const std::string program = BaseOf(base_name);
    if (program.empty())
        throw RecfieldError("No database name in \"" + base_name + "\"");
    RequireDosName(base_name);
    // This limit also keeps the int16_t record number below from overflowing, as it reaches 32766
    // at most.
    if (fields.size() > kMaxFields)
        throw RecfieldError("Too many fields for one database: " + std::to_string(fields.size()));
    std::string data;
    KeyList program_keys, name_keys;
    int16_t number = 0;
    // Every definition is validated and turned into bytes in memory before a file is touched, so a
    // bad value in the last field leaves existing files as they were.
    for (const FieldDefinition& f : fields) {
        ValidateField(f);
        // Counting up before use makes the first record number 1. The number must match the
        // record's place in data, because the index entries refer to records by it.
        const FieldRecord record = MakeFieldRecord(f, program, ++number);
        data += record.Bytes();
        program_keys.emplace_back(ProgramKey(record), number);
        name_keys.emplace_back(NameKey(record), number);
    }
    // Fresh files: the index never shortens a node file it reuses. The .FLD comes last, so
    // a create that does not finish leaves no database.
    ReplaceFile(base + ".key", "", false);
    ReplaceFile(NodeFileName(base, 1), "", false);
    ReplaceFile(NodeFileName(base, 2), "", false);
    IndexManager indexes;
    // The key lists are handed over, not copied; BuildIndexes sorts them in place and they are not
    // used here again.
    BuildIndexes(indexes, base, std::move(program_keys), std::move(name_keys));
    ReplaceFile(base + ".FLD", data, false);
}

} // namespace zorbix
