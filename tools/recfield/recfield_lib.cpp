/*
 * Creates, changes, lists and checks a database made of a .FLD file with fixed-length field
 * records, a .key directory file and one node file per index. A definition text is parsed and
 * validated into field definitions, each becomes a record, and the keys for indexes 1 and 2 are
 * derived from that record, so records and indexes must change together. Changes and listings go
 * through IndexManager, whose commands pass key, record number and node back by reference. The
 * check reads the directory and node files directly instead, walks the tree and free chain itself,
 * and then compares the entries with the records.
 */
#include "recfield/recfield_lib.h"

#include <algorithm>
#include <functional>
#include <map>

#include "index/index_file.h"
#include "index/index_manager.h"
#include "platform/files.h"
#include "platform/record_file.h"

namespace zorbix {

namespace {

// The extension is dropped, so "demo/SAMPLE.FLD" and "demo/SAMPLE" both give "demo/SAMPLE" and
// lead to the same set of files.
std::string BasePath(const std::string& name) { return DirectoryPart(name) + BaseOf(name); }

// Splits one definition line at "|", honouring double quotes.
std::vector<std::string> SplitLine(const std::string& line, const std::string& where)
{
    std::vector<std::string> values;
    std::string value;
    // quoted is true between the quotes. was_quoted stays true up to the next "|" and tells that
    // the value is complete, so blanks may follow but no text.
    bool quoted = false, was_quoted = false;
    auto finish = [&] {
        // Stripping only the bare values is what lets quotes keep outer blanks in a name or
        // format.
        values.push_back(was_quoted ? value : Stripped(value));
        value.clear();
        was_quoted = false;
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted) {
            // The look-ahead tells a doubled quote from a closing one. In "x""y" the pair adds one
            // quote and the value goes on; in "x"|y the next character is "|", so the value ends.
            if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                value += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                value += ch;
            }
        } else if (ch == '"' && Stripped(value).empty()) {
            // Blanks collected before the opening quote are thrown away, so | "AB" gives AB
            // without a leading blank. A quote after other text is kept as a character.
            quoted = was_quoted = true;
            value.clear();
        } else if (ch == '|') {
            finish();
        } else if (!was_quoted) {
            value += ch;
        } else if (ch != ' ') {
            throw RecfieldError(where + ": text after a closing quote");
        }
    }
    // A quote can't run over the end of the line, because lines are cut before they are split.
    if (quoted)
        throw RecfieldError(where + ": a quote is not closed");
    finish();
    return values;
}

int NumberValue(const std::string& text, int low, int high, const std::string& what,
                const std::string& where)
{
    // Returns before the range test, so an omitted number is 0 whatever low is.
    if (text.empty())
        return 0;
    // With at most five digits the conversion stays within int. "123456" is therefore reported as
    // not a number rather than as out of range.
    if (text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        throw RecfieldError(where + ": " + what + " \"" + text + "\" is not a number");
    const int value = std::stoi(text);
    if (value < low || value > high)
        throw RecfieldError(where + ": " + what + " " + text + " is outside " +
                            std::to_string(low) + "-" + std::to_string(high));
    return value;
}

void CheckWidth(const std::string& text, size_t width, const std::string& what,
                const std::string& where)
{
    if (text.size() > width)
        throw RecfieldError(where + ": " + what + " \"" + text + "\" is longer than " +
                            std::to_string(width) + " characters");
}

void ValidateAt(const FieldDefinition& f, const std::string& where)
{
    // where names the source of the problem: a file and line when parsing, or "field NAME" when
    // called through ValidateField. The first rule broken is thrown and the later ones aren't
    // looked at.
    if (Stripped(f.name).empty())
        throw RecfieldError(where + ": the field has no name");
    // The unstripped name is measured, so blanks kept by quotes count towards the 16 characters.
    CheckWidth(f.name, 16, "the name", where);
    if (f.type.size() != 1)
        throw RecfieldError(where + ": the type must be one character");
    if (f.field_case != "U" && f.field_case != "L" && f.field_case != "A")
        throw RecfieldError(where + ": the case must be U, L or A");
    if (f.key != "Y" && f.key != "N")
        throw RecfieldError(where + ": the key must be Y or N");
    if (f.decimals < 0 || f.decimals > 99 || f.length < 0 || f.length > 99)
        throw RecfieldError(where + ": decimals and length must be 0-99");
    CheckWidth(f.format, 50, "the format", where);
    CheckWidth(f.comment, 30, "the comment", where);
    if (f.row < 0 || f.row > 25 || f.col < 0 || f.col > 80)
        throw RecfieldError(where + ": the position must be row 0-25, column 0-80");
}

// Opens indexes 1 and 2 of a database; throws with the manager's reason.
void OpenIndexes(IndexManager& indexes, const std::string& fld_name)
{
    for (int n = 1; n <= 2; ++n) {
        indexes.IndexOpen(n, fld_name);
        if (indexes.ErrorFlag() != 0)
            throw RecfieldError(indexes.ErrorText());
    }
}

void Command(IndexManager& indexes, const char* letter, int n, std::string& key,
             int16_t& record_number, int16_t& node)
{
    std::string command = letter;
    indexes.IndexCommand(command, n, key, record_number, node);
    // Only damage to the index throws. Ordinary outcomes come back in node, and the caller must
    // test it: 0 after "E" means the key wasn't found, and a value other than 1 after "A" means
    // the key was refused.
    if (indexes.Corrupt())
        throw RecfieldError(indexes.ErrorText());
}

void AddKey(IndexManager& indexes, int n, const std::string& key_text, int16_t record_number)
{
    std::string key = key_text;
    // node goes in as 0 and comes back as the outcome, so a refused key can't be mistaken for an
    // added one.
    int16_t node = 0;
    Command(indexes, "A", n, key, record_number, node);
    if (node != 1)
        throw RecfieldError("Index " + std::to_string(n) + " refused the key \"" + key_text +
                            "\" (" + std::to_string(node) + ")");
}

// The node of the entry (key, record_number) in index n, 0 when there is none. Equal keys
// lie next to each other in key order.
int16_t FindEntry(IndexManager& indexes, int n, const std::string& key_text, int16_t record_number)
{
    // A copy, because Command works on the key in place and each "N" puts the next entry's key
    // there.
    std::string key = key_text;
    int16_t record = 0, node = 0;
    Command(indexes, "E", n, key, record, node);
    // Taken after "E" and not from key_text, so later keys are compared with the key as the index
    // handed it back.
    const std::string wanted = key;
    // The key count limits the steps, so links that form a cycle can't keep the search running.
    // The search moves forward only, from the entry that "E" landed on.
    for (int steps = 0; node != 0 && steps <= indexes.KeyCount(n); ++steps) {
        if (record == record_number)
            return node;
        const int16_t before = node;
        Command(indexes, "N", n, key, record, node);
        // Either the position didn't move or the run of equal keys is over; in both cases the
        // wanted record can't follow.
        if (node == before || key != wanted)
            break;
    }
    return 0;
}

// Inserts the median of sorted[low, high) first, then each half the same way.
void AddBalanced(IndexManager& indexes, int n,
                 const std::vector<std::pair<std::string, int16_t>>& sorted, size_t low,
                 size_t high)
{
    if (low >= high)
        return;
    // With three distinct keys, position 1 goes in first, then 0, then 2, which gives a root with
    // one child on each side. Adding them in sorted order would give a chain instead.
    const size_t middle = low + (high - low) / 2;
    // Equal keys must go in record order, so an earlier equal key is never added later.
    size_t first = middle;
    // With keys A A A the middle is position 1 and first steps back to 0. The left range is then
    // empty, and the other two follow through the right call in record order.
    while (first > low && sorted[first - 1].first == sorted[middle].first)
        --first;
    AddKey(indexes, n, sorted[first].first, sorted[first].second);
    AddBalanced(indexes, n, sorted, low, first);
    AddBalanced(indexes, n, sorted, first + 1, high);
}

std::string Show(const std::string& key)
{
    std::string text;
    for (const char ch : key) {
        // The cast matters where char is signed: byte E9 would be negative, fail the test for the
        // wrong reason and give a bad index into digits. As 233 it splits into 14 and 9 and shows
        // as \xE9.
        const auto code = static_cast<uint8_t>(ch);
        text += code >= 32 && code < 127 ? std::string(1, ch) : "\\x" + [code] {
            const char* digits = "0123456789ABCDEF";
            return std::string{digits[code >> 4], digits[code & 15]};
        }();
    }
    return text;
}

// The node-file name of entry n, blank- or zero-padded.
std::string EntryName(const std::string& directory, int n)
{
    std::string name = directory.substr(static_cast<size_t>(NodeNameOffset(n)), kNodeNameWidth);
    // Trailing blanks and zero bytes are removed in any mixture. A name field holding nothing else
    // becomes empty, which the callers take as "no such index".
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
        name.pop_back();
    return Stripped(name);
}

// Checks the files and the tree of index n of the directory record `directory` read from
// `key_name`, collecting its entries. False when the tree cannot be walked at all.
bool CheckTree(const std::string& directory, const std::string& key_name, int n,
               std::vector<std::string>& faults, std::vector<IndexEntry>& entries, int& length)
{
    const std::string name = EntryName(directory, n);
    if (name.empty()) {
        faults.push_back(key_name + ": index " + std::to_string(n) + " is missing");
        return false;
    }
    const std::string label = key_name + " index " + std::to_string(n);
    // The name is joined to the folder of the .key file, so a name with a folder part is refused.
    // The extension must match the index number in either case: for index 1, SAMPLE.F1 or
    // SAMPLE.f1.
    if (!IsBareName(name) || (BaseOf(name) + ".F" + std::to_string(n) != name &&
                              BaseOf(name) + ".f" + std::to_string(n) != name)) {
        faults.push_back(label + ": node file \"" + Show(name) + "\" is not a .F" +
                         std::to_string(n) + " file in its directory");
        return false;
    }
    // length is set before it's tested, so the caller may use it only when the result is true.
    length = GetWord(directory, KeyLengthOffset(n));
    const int count = GetWord(directory, KeyCountOffset(n));
    const int next = GetWord(directory, NextRecordOffset(n));
    const int free_head = GetWord(directory, FreeHeadOffset(n));
    // Tested before the node file is opened, because the record length used for that file is
    // derived from it.
    if (length < kMinKeyLength || length > kMaxKeyLength) {
        faults.push_back(label + ": key length " + std::to_string(length) + " is outside 2-255");
        return false;
    }
    // next is the first record number not yet used, so entries and free records must lie below it.
    // A count of 3 with next 4 fits, using nodes 1 to 3; a count of 4 with next 4 doesn't. A free
    // head of 0 means that the free chain is empty.
    if (next < 1 || count < 0 || free_head < 0 || free_head >= next || count >= next) {
        faults.push_back(label + ": counters do not fit together (key count " +
                         std::to_string(count) + ", next record " + std::to_string(next) +
                         ", free head " + std::to_string(free_head) + ")");
        return false;
    }
    const std::string node_path = DirectoryPart(key_name) + name;
    RecordFile nodes;
    try {
        // A node record is the key plus 10 bytes, so index 2 with its 16-byte keys has records of
        // 26 bytes.
        nodes = RecordFile::Open(node_path, length + 10, RecordFile::Mode::ReadOnly);
    } catch (const FileError& e) {
        faults.push_back(e.what());
        return false;
    }
    const std::string where = nodes.Name();
    // The file must hold the record numbered next itself, not just those below it. That makes the
    // reads of record next and of the lower numbers valid from here on.
    if (nodes.Records() < next) {
        faults.push_back(where + ": holds " + std::to_string(nodes.Records()) +
                         " records, but the next record is " + std::to_string(next));
        return false;
    }
    auto node_at = [&](int r) { return DecodeNode(nodes.Read(r), length); };
    // The blank test and the link are checked apart: a blank record may still carry a link when
    // it's in the free chain, but the record at next belongs to no chain. This fault doesn't stop
    // the check.
    if (!IsBlankNode(node_at(next)) || node_at(next).link != 0)
        faults.push_back(where + ": the next record " + std::to_string(next) + " is not blank");

    // 0 unseen, 1 in the tree, 2 in the free chain.
    std::vector<int> seen(static_cast<size_t>(next), 0);
    // The tree is rooted at record 1. A data value of 0 there means an empty tree, for which the
    // key count must be 0 and the next record 1.
    const NodeRecord root = node_at(1);
    if (root.data == 0) {
        if (count != 0 || next != 1)
            faults.push_back(where + ": the tree is empty, but the key count is " +
                             std::to_string(count) + " and the next record " +
                             std::to_string(next));
        if (!IsBlankNode(root))
            faults.push_back(where + ": the empty root is not blank");
    } else if (next == 1) {
        faults.push_back(where + ": node 1 holds an entry, but the next record is 1");
    } else {
        // Each pending node carries the bounds its key must keep: >= low, < high.
        struct Visit {
            int node, parent;
            // The flags beside the bounds say whether a bound applies. The root has neither, and a
            // node on the far left or right edge has only one.
            std::string low, high;
            bool has_low, has_high;
        };
        // An explicit stack keeps a long, one-sided chain of nodes from using up the call stack.
        // The root starts with parent 0, which its own parent field must match.
        std::vector<Visit> stack{{1, 0, "", "", false, false}};
        while (!stack.empty()) {
            const Visit v = stack.back();
            stack.pop_back();
            // Must come before seen and node_at are used, since both take the number unchecked.
            // Giving up with false also keeps the caller from comparing a partial list of entries
            // with the field records.
            if (v.node < 1 || v.node >= next) {
                faults.push_back(where + ": node " + std::to_string(v.parent) + " links to " +
                                 std::to_string(v.node) + ", outside records 1-" +
                                 std::to_string(next - 1));
                return false;
            }
            // Each record can be entered only once, so the walk ends after at most next - 1 nodes
            // even when the links form a cycle.
            if (seen[v.node] != 0) {
                faults.push_back(where + ": node " + std::to_string(v.node) +
                                 " is reached twice (a cycle or a shared subtree)");
                return false;
            }
            seen[v.node] = 1;
            const NodeRecord r = node_at(v.node);
            const std::string at = where + ": node " + std::to_string(v.node);
            // The faults from here to the key order are collected without stopping, so one walk
            // can report several damaged nodes.
            if (r.data < 1)
                faults.push_back(at + " is in the tree but holds no entry");
            if (r.parent != v.parent)
                faults.push_back(at + " names parent " + std::to_string(r.parent) + " instead of " +
                                 std::to_string(v.parent));
            if (r.link != 0)
                faults.push_back(at + " has a free link but is in the tree");
            // Comparing with the parent alone would miss misplaced keys further down. If root M
            // has the left child D, then D's right child must be at least D and below M: H passes,
            // while T is reported although it's greater than D. The lower bound is inclusive
            // because equal keys may lie to the right.
            if ((v.has_low && r.key < v.low) || (v.has_high && !(r.key < v.high)))
                faults.push_back(at + " key \"" + Show(r.key) + "\" is out of order");
            // Entries are collected in the order of the walk, a node before its subtrees, and not
            // in key order. The caller relies only on their content and number.
            entries.push_back({static_cast<int16_t>(v.node), r.data, r.key});
            // The right child takes this key as its lower bound and inherits the upper one; the
            // left child does the reverse. The right one is pushed first, so the left subtree is
            // walked first.
            if (r.right != 0)
                stack.push_back({r.right, v.node, r.key, v.high, true, v.has_high});
            if (r.left != 0)
                stack.push_back({r.left, v.node, v.low, r.key, v.has_low, true});
        }
    }
    // Free records are linked from the free head, and a link of 0 ends the chain. The marks left
    // in seen by the tree walk make an overlap of the two visible.
    for (int r = free_head, steps = 0; r != 0; ++steps) {
        if (r < 1 || r >= next) {
            faults.push_back(where + ": the free chain leads to " + std::to_string(r) +
                             ", outside records 1-" + std::to_string(next - 1));
            break;
        }
        // This ends a cycle and also catches a record that is used twice. It's a break and not a
        // return, because the tree has been walked and its entries remain usable.
        if (seen[r] != 0) {
            faults.push_back(where + ": record " + std::to_string(r) +
                             (seen[r] == 1 ? " is in the tree and in the free chain"
                                           : " is in the free chain twice (a cycle)"));
            break;
        }
        seen[r] = 2;
        // A free record must be blank apart from its link, which leads to the next free record.
        const NodeRecord free_record = node_at(r);
        if (!IsBlankNode(free_record))
            faults.push_back(where + ": free record " + std::to_string(r) + " is not blank");
        r = free_record.link;
    }
    // Each number from 1 to next - 1 must belong to the tree or the chain. If the chain was left
    // early, the free records behind the break are reported here as well.
    for (int r = 1; r < next; ++r)
        if (seen[r] == 0)
            faults.push_back(where + ": record " + std::to_string(r) +
                             " is neither in the tree nor in the free chain");
    // entries must come in empty for this comparison to hold, so callers pass a fresh vector for
    // each index.
    if (static_cast<int>(entries.size()) != count)
        faults.push_back(label + ": key count " + std::to_string(count) + ", but the tree has " +
                         std::to_string(entries.size()) + " nodes");

    // True means that the tree was walked to its end, not that no fault was found. Faults are seen
    // only in the list.
    return true;
}

bool ReadDirectory(const std::string& key_name, std::string& directory,
                   std::vector<std::string>& faults)
{
    try {
        RecordFile key_file =
            RecordFile::Open(key_name, kDirectoryLength, RecordFile::Mode::ReadOnly);
        // Tested before the read, so a short or empty file gives a plain fault and record 1 is
        // known to be there.
        if (key_file.Size() < kDirectoryLength) {
            faults.push_back(key_name + ": shorter than one directory record");
            return false;
        }
        directory = key_file.Read(1);
        // Errors in opening or reading become a fault and false, so a check reports a missing .key
        // file like other damage instead of ending with an exception.
        return true;
    } catch (const FileError& e) {
        faults.push_back(e.what());
        return false;
    }
}

} // namespace

std::vector<FieldDefinition> ParseDefinition(const std::string& text,
                                             const std::string& source_name)
{
    std::vector<FieldDefinition> fields;
    size_t start = 0;
    int line_number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // The newline is left out here, and a "\r" before it is removed below, so files with
        // either line ending parse alike.
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Raised before the skip below, so that comments and blank lines count and messages point
        // to the right line.
        ++line_number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string stripped = Stripped(line);
        if (stripped.empty() || stripped[0] == '#')
            continue;
        const std::string where = source_name + ":" + std::to_string(line_number);
        const std::vector<std::string> v = SplitLine(line, where);
        // With nine values it would be unclear whether the row or the column is missing, so only 8
        // or 10 are accepted.
        if (v.size() != 8 && v.size() != 10)
            throw RecfieldError(where +
                                ": expected 8 values (name|type|case|key|decimals|"
                                "length|format|comment) or 10 (with row|col), found " +
                                std::to_string(v.size()));
        FieldDefinition f;
        f.name = v[0];
        // Empty values get their defaults before ValidateAt runs, which would refuse an empty
        // type, case or key.
        f.type = v[1].empty() ? "A" : v[1];
        f.field_case = v[2].empty() ? "A" : v[2];
        f.key = v[3].empty() ? "N" : v[3];
        f.decimals = NumberValue(v[4], 0, 99, "decimals", where);
        f.length = NumberValue(v[5], 0, 99, "length", where);
        f.format = v[6];
        f.comment = v[7];
        if (v.size() == 10) {
            f.row = NumberValue(v[8], 0, 25, "row", where);
            f.col = NumberValue(v[9], 0, 80, "column", where);
        }
        ValidateAt(f, where);
        // Compares the new field with those accepted so far, ignoring outer blanks. It runs before
        // the push, or the field would be found equal to itself.
        for (const FieldDefinition& other : fields)
            if (Stripped(other.name) == Stripped(f.name))
                throw RecfieldError(where + ": the field " + f.name + " is defined twice");
        fields.push_back(f);
    }
    return fields;
}

std::vector<FieldDefinition> ReadDefinitionFile(const std::string& path)
{
    const auto text = ReadWholeFile(path);
    // A file that can't be read is an error, while an empty one is a valid definition with no
    // fields.
    if (!text)
        throw RecfieldError("Cannot read " + path);
    return ParseDefinition(*text, path);
}

void ValidateField(const FieldDefinition& field) { ValidateAt(field, "field " + field.name); }

FieldRecord MakeFieldRecord(const FieldDefinition& f, const std::string& program_name,
                            int16_t record_number)
{
    FieldRecord record;
    // "U" marks the record as in use. DeleteField later puts a blank in this place and leaves the
    // record where it is.
    record.Set(kStatus, "U");
    record.Set({1, 3}, "");
    record.Set(kFieldName, f.name);
    record.Set(kFieldType, f.type);
    record.Set(kFieldCase, f.field_case);
    record.Set(kFieldKey, f.key);
    // Written as two-character decimal text, which the 0-99 limit in ValidateAt allows for. The
    // definition must have been validated before this.
    record.Set(kNumberDec, DecimalText(f.decimals, 2));
    record.Set(kFieldLength, DecimalText(f.length, 2));
    record.Set(kFieldFormat, f.format);
    record.SetPosition(f.row, f.col);
    record.Set(kProgramName, program_name);
    record.Set(kComment, f.comment);
    // The record carries its own number, so it must be written at that position: CreateDatabase
    // appends in number order and AddField writes to the same number.
    record.SetRecordNumber(record_number);
    return record;
}

std::string ProgramKey(const FieldRecord& record)
{
    // Built from the stored record and not from the definition, so creating, deleting and checking
    // get the same key for the same record.
    return record.Get(kProgramName) + record.Get(kFieldName);
}

std::string NameKey(const FieldRecord& record) { return record.Get(kFieldName); }

std::vector<std::string> CheckIndex(const std::string& name, int n)
{
    std::vector<std::string> faults;
    std::string directory;
    std::vector<IndexEntry> entries;
    int length = 0;
    // The result, entries and length of CheckTree aren't needed here, because each failure it
    // returns false for has already been put into faults.
    if (ReadDirectory(KeyFileOf(name), directory, faults))
        CheckTree(directory, KeyFileOf(name), n, faults, entries, length);
    return faults;
}

std::string KeyFileOf(const std::string& name) { return BasePath(name) + ".key"; }

void CreateDatabase(const std::string& base_name, const std::vector<FieldDefinition>& fields)
{
    const std::string base = BasePath(base_name);
    const std::string program = BaseOf(base_name);
    if (program.empty())
        throw RecfieldError("No database name in \"" + base_name + "\"");
    // One number below kMaxNode is kept back, because an index needs the record after its last
    // entry as the blank next record.
    if (fields.size() > static_cast<size_t>(kMaxNode - 1))
        throw RecfieldError("Too many fields for one database: " + std::to_string(fields.size()));
    std::string data;
    std::vector<std::pair<std::string, int16_t>> program_keys, name_keys;
    int16_t number = 0;
    for (const FieldDefinition& f : fields) {
        // Each field is validated before the first file is replaced, so a bad definition leaves
        // existing files as they were.
        ValidateField(f);
        const FieldRecord record = MakeFieldRecord(f, program, ++number);
        data += record.Bytes();
        program_keys.emplace_back(ProgramKey(record), number);
        name_keys.emplace_back(NameKey(record), number);
    }
    // Fresh files: the index never shortens a node file it reuses.
    ReplaceFile(base + ".FLD", data, false);
    ReplaceFile(base + ".key", "", false);
    ReplaceFile(NodeFileName(base, 1), "", false);
    ReplaceFile(NodeFileName(base, 2), "", false);

    IndexManager indexes;
    indexes.IndexCreate(1, base, kProgramKeyLength, base);
    if (indexes.ErrorFlag() == 0)
        indexes.IndexCreate(2, base, kNameKeyLength, base);
    if (indexes.ErrorFlag() != 0)
        throw RecfieldError(indexes.ErrorText());
    OpenIndexes(indexes, base + ".FLD");
    // The order by key is needed for the halving in AddBalanced. The stable sort keeps equal keys
    // in record order, which is the order they were collected in.
    std::stable_sort(program_keys.begin(), program_keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::stable_sort(name_keys.begin(), name_keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    AddBalanced(indexes, 1, program_keys, 0, program_keys.size());
    AddBalanced(indexes, 2, name_keys, 0, name_keys.size());
}

int16_t AddField(const std::string& fld_name, const FieldDefinition& field)
{
    ValidateField(field);
    RecordFile file = RecordFile::Open(fld_name, kFieldRecordLength, RecordFile::Mode::ReadWrite);
    // Index entries hold the record number as int16_t, so this limit must be tested before the
    // cast below.
    if (file.Records() >= kMaxNode)
        throw RecfieldError(fld_name + " is full");
    const auto number = static_cast<int16_t>(file.Records() + 1);
    const FieldRecord record = MakeFieldRecord(field, BaseOf(fld_name), number);
    IndexManager indexes;
    OpenIndexes(indexes, fld_name);
    // The key comes from the finished record, so the search uses the same form that is stored.
    // Index 2 holds field names alone, which makes a name unique within the database.
    std::string key = NameKey(record);
    int16_t found = 0, node = 0;
    Command(indexes, "E", 2, key, found, node);
    if (node != 0)
        throw RecfieldError(fld_name + " already has a field " + Stripped(field.name));
    // Both indexes are tested before anything is written, so a full one can't leave a record
    // without its entries. An index has room while its count is below the limit and it has either
    // a free record to reuse or a next record below kMaxNode.
    for (int n = 1; n <= 2; ++n)
        if (indexes.KeyCount(n) >= kMaxNode ||
            (indexes.FreeHead(n) == 0 && indexes.NextRecord(n) >= kMaxNode))
            throw RecfieldError("Index " + std::to_string(n) + " of " + fld_name + " is full");
    // The number is one past the last record, so this extends the file. Places of deleted records
    // aren't reused.
    file.Write(number, record.Bytes());
    AddKey(indexes, 1, ProgramKey(record), number);
    AddKey(indexes, 2, NameKey(record), number);
    return number;
}

void DeleteField(const std::string& fld_name, const std::string& field_name)
{
    RecordFile file = RecordFile::Open(fld_name, kFieldRecordLength, RecordFile::Mode::ReadWrite);
    IndexManager indexes;
    OpenIndexes(indexes, fld_name);
    std::string key = field_name;
    int16_t number = 0, node = 0;
    Command(indexes, "E", 2, key, number, node);
    if (node == 0)
        throw RecfieldError(fld_name + " has no field " + field_name);
    // The number comes from the index and may be wrong in a damaged one, so it's tested before the
    // read below.
    if (number < 1 || number > file.Records())
        throw RecfieldError(KeyFileOf(fld_name) + ": the entry of " + field_name +
                            " names record " + std::to_string(number) + ", which " + fld_name +
                            " does not hold");
    FieldRecord record(file.Read(number));
    // Index 1 is searched for the entry with this very record number, since other records may have
    // an equal key. It happens before a deletion, so damage met on the way throws while both
    // indexes are still unchanged.
    const int16_t program_node = FindEntry(indexes, 1, ProgramKey(record), number);
    // Command takes the record number by reference and may change it. The copy keeps number intact
    // for the second deletion and the write at the end.
    int16_t deleted = number;
    Command(indexes, "D", 2, key, deleted, node);
    // An entry missing from index 1 doesn't prevent the deletion, so a field can still be removed
    // when the two indexes disagree.
    if (program_node != 0) {
        std::string program_key = ProgramKey(record);
        int16_t at = program_node;
        deleted = number;
        Command(indexes, "D", 1, program_key, deleted, at);
    }
    // Only the status changes and the record stays in place, so the numbers of the records after
    // it, and the index entries that hold them, remain valid.
    record.Set(kStatus, " ");
    file.Write(number, record.Bytes());
}

std::vector<IndexEntry> ListIndex(const std::string& fld_name, int n)
{
    IndexManager indexes;
    indexes.IndexOpen(n, fld_name);
    if (indexes.ErrorFlag() != 0)
        throw RecfieldError(indexes.ErrorText());
    std::vector<IndexEntry> entries;
    IndexEntry entry;
    Command(indexes, "F", n, entry.key, entry.record_number, entry.node);
    // The walk ends when "N" hands the position back unchanged; a damaged tree is caught
    // by the count bound too.
    while (entry.node != 0 && entries.size() <= static_cast<size_t>(indexes.KeyCount(n))) {
        entries.push_back(entry);
        // Saved because Command writes the new position into entry itself.
        const int16_t before = entry.node;
        Command(indexes, "N", n, entry.key, entry.record_number, entry.node);
        if (entry.node == before)
            break;
    }
    // Reached with one entry more than the count: at a key count of 2 the loop may collect three
    // entries, and the third proves that the links and the count disagree.
    if (entries.size() > static_cast<size_t>(indexes.KeyCount(n)))
        throw RecfieldError("Index " + std::to_string(n) + " of " + fld_name +
                            " walks more entries than its key count");
    return entries;
}

std::vector<std::string> CheckDatabase(const std::string& fld_name)
{
    std::vector<std::string> faults;
    const std::string key_name = KeyFileOf(fld_name);
    std::string directory;
    if (!ReadDirectory(key_name, directory, faults))
        return faults;
    // Opened inside a try, so an unreadable .FLD becomes a fault and the index trees are still
    // checked; only the comparison with the records is left out.
    RecordFile fld;
    try {
        fld = RecordFile::Open(fld_name, kFieldRecordLength, RecordFile::Mode::ReadOnly);
    } catch (const FileError& e) {
        faults.push_back(e.what());
    }

    for (int n = 1; n <= kMaxIndex; ++n) {
        // A missing name is a fault for indexes 1 and 2, which CheckTree reports. For a higher
        // number it just means that the index doesn't exist.
        if (n > 2 && EntryName(directory, n).empty())
            continue;
        std::vector<IndexEntry> entries;
        int length = 0;
        if (!CheckTree(directory, key_name, n, faults, entries, length))
            continue;
        const std::string label = key_name + " index " + std::to_string(n);

        // Indexes 1 and 2 must agree with the field records.
        if ((n != 1 && n != 2) || !fld.IsOpen())
            continue;
        const int expected_length = n == 1 ? kProgramKeyLength : kNameKeyLength;
        // One fault for the index replaces a key mismatch for each entry, since keys of another
        // length can't match.
        if (length != expected_length) {
            faults.push_back(label + ": key length " + std::to_string(length) + ", expected " +
                             std::to_string(expected_length));
            continue;
        }
        std::map<int, int> per_record;
        for (const IndexEntry& e : entries) {
            if (e.record_number < 1 || e.record_number > fld.Records()) {
                faults.push_back(label + ": the entry \"" + Show(Stripped(e.key)) +
                                 "\" names record " + std::to_string(e.record_number) + ", which " +
                                 fld.Name() + " does not hold");
                continue;
            }
            // An entry counts for its record even if its key is wrong or the record is not in use.
            // That keeps the loop below from also reporting the record as having no entry.
            ++per_record[e.record_number];
            const FieldRecord record(fld.Read(e.record_number));
            const std::string want = n == 1 ? ProgramKey(record) : NameKey(record);
            if (!record.InUse())
                faults.push_back(label + ": the entry \"" + Show(Stripped(e.key)) +
                                 "\" names record " + std::to_string(e.record_number) +
                                 ", which is not in use");
            else if (want != e.key)
                faults.push_back(label + ": the entry \"" + Show(Stripped(e.key)) +
                                 "\" names record " + std::to_string(e.record_number) +
                                 ", whose key is \"" + Show(Stripped(want)) + "\"");
        }
        // Goes through the records to find those that the entries missed or named more than once.
        // Two entries for record 7 give one "has 2 entries" fault here.
        for (int64_t r = 1; r <= fld.Records(); ++r) {
            const FieldRecord record(fld.Read(r));
            if (!record.InUse())
                continue;
            const int hits =
                per_record.count(static_cast<int>(r)) ? per_record[static_cast<int>(r)] : 0;
            if (hits == 0)
                faults.push_back(label + ": field record " + std::to_string(r) + " (" +
                                 Show(Stripped(record.Name())) + ") has no entry");
            else if (hits > 1)
                faults.push_back(label + ": field record " + std::to_string(r) + " has " +
                                 std::to_string(hits) + " entries");
        }
    }
    return faults;
}

} // namespace zorbix
