/*
 * Holds the naming and counter rules that tie a directory entry to its node file, and the journal
 * name and file set used to roll back a change. The fault functions return text instead of
 * throwing, with an empty string for a sound value, so each caller decides how to report it.
 */
#include "index/index_rules.h"

#include <cstdint>

#include "index/index_file.h"
#include "platform/files.h"
#include "platform/journal.h"

namespace zorbix {

std::string RepairHint(const std::string& database_name)
{
    return "To rebuild the key index from the field records: recfield repair " + database_name;
}

std::string EntryName(const std::string& directory, int n)
{
    std::string name = directory.substr(static_cast<size_t>(NodeNameOffset(n)), kNodeNameWidth);
    // Blanks and zero bytes are both stripped from the end, so a field of nothing but padding
    // gives an empty name, meaning no such index.
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
        name.pop_back();
    const size_t first = name.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : name.substr(first);
}

std::string NodeNameFault(const std::string& key_path, int n, const std::string& name)
{
    const std::string key_file = key_path.substr(DirectoryPart(key_path).size());
    // The expected name comes from the directory file's own name: for data/SAMPLE.key and index 2
    // it is SAMPLE.F2.
    const std::string own = NodeFileName(BaseOf(key_file), n);
    if (SameIgnoringCase(name, own) && IsBareName(name))
        return "";
    return key_path + " is damaged: index " + std::to_string(n) + " names the node file \"" +
           Escaped(name) + "\" (read from " + key_file + "), which is not " + own;
}

IndexCounters CountersOf(const std::string& directory, int n)
{
    IndexCounters c;
    c.key_length = GetWord(directory, KeyLengthOffset(n));
    c.key_count = GetWord(directory, KeyCountOffset(n));
    c.next_record = GetWord(directory, NextRecordOffset(n));
    c.free_head = GetWord(directory, FreeHeadOffset(n));
    return c;
}

std::string CountersFault(const IndexCounters& c)
{
    if (c.key_length < kMinKeyLength || c.key_length > kMaxKeyLength)
        return "key length " + std::to_string(c.key_length) + " is outside 2-255";
    // The next record is one past the highest node number handed out. With next record 5, nodes
    // 1-4 exist, so the key count may be 0-4 and the free head 0-4, where 0 means an empty chain.
    if (c.next_record < 1 || c.key_count < 0 || c.key_count > c.next_record - 1 ||
        c.free_head < 0 || c.free_head >= c.next_record)
        return "the counters do not fit together (key count " + std::to_string(c.key_count) +
               ", next record " + std::to_string(c.next_record) + ", free head " +
               std::to_string(c.free_head) + ")";
    return "";
}

std::string Escaped(const std::string& text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string shown;
    for (const char ch : text) {
        // Made unsigned first, since a negative char would give a wrong index into the digits.
        const auto code = static_cast<uint8_t>(ch);
        // The backslash is escaped as well, so a literal \x41 in the text cannot be mistaken for
        // an escaped byte. A line feed shows as \x0A.
        if (code >= 32 && code < 127 && ch != '\\') {
            shown += ch;
        } else {
            shown += "\\x";
            shown += kDigits[code >> 4];
            shown += kDigits[code & 15];
        }
    }
    return shown;
}

std::string JournalOf(const std::string& name)
{
    return DirectoryPart(name) + BaseOf(name) + ".jnl";
}

bool RecoverDatabase(const std::string& name)
{
    const std::string base = BaseOf(name);
    // Tells the rollback which file names belong to this database: the three below and the node
    // files .F1 to .F20, in any case.
    const auto own = [&base](const std::string& file) {
        // BASE.SCR: the screen file a change of the editor's writes with the records
        if (SameIgnoringCase(file, base + ".FLD") || SameIgnoringCase(file, base + ".key") ||
            SameIgnoringCase(file, base + ".SCR"))
            return true;
        for (int n = 1; n <= kMaxIndex; ++n)
            if (SameIgnoringCase(file, NodeFileName(base, n)))
                return true;
        return false;
    };
    return RollBackJournal(ResolveName(JournalOf(name)), own);
}

} // namespace zorbix
