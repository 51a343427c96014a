// The rules of a key index that the program and recfield share: which node file a directory
// entry may name, the counters of an entry and how they must fit together, the journal of
// a change and the one message a damaged index ends the program with.
#pragma once

#include <string>

namespace zorbix {

// The message a damaged key index ends the program with, and the line that follows it.
constexpr char kIndexCorrupt[] = "Error: KUL Index Corrupt";
std::string RepairHint(const std::string& database_name);

// The node-file name of entry n of a directory record: blank-padded, though zero bytes
// also end it.
std::string EntryName(const std::string& directory, int n);
// Why `name` cannot be the node file of index n of the directory file `key_path`, or ""
// when it can: only the base of the .key with ".F" and n (SAMPLE.key names SAMPLE.F1 and
// SAMPLE.F2, in any case).
std::string NodeNameFault(const std::string& key_path, int n, const std::string& name);

// The counters of entry n of a directory record.
struct IndexCounters {
    int key_length = 0, key_count = 0, next_record = 0, free_head = 0;
};
IndexCounters CountersOf(const std::string& directory, int n);
// Why the counters cannot belong to a tree, or "".
std::string CountersFault(const IndexCounters& counters);

// Text from a file as it may be shown: bytes outside printable ASCII as \xHH.
std::string Escaped(const std::string& text);

// The journal of a change of the database `name` (any file of its set): BASE.jnl.
std::string JournalOf(const std::string& name);
// Rolls back a change of the database that did not end; throws FileError when that cannot
// be done. Returns whether there was one.
bool RecoverDatabase(const std::string& name);

} // namespace zorbix
