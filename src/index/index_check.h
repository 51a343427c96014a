// Every rule of a key index checked from its files alone, reading and never writing: the
// directory entry, its counters, the node file, the tree (links, parents, key order) and
// the free chain. recfield's check and repair and the program's opening use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/or_reason.h"

namespace zorbix {

struct IndexEntry {
    int16_t node = 0;
    int16_t record_number = 0;
    std::string key;
};

struct IndexCheck {
    std::vector<std::string> faults; // one line each, naming the file
    std::vector<IndexEntry> entries; // the tree's entries, in no particular order
    int key_length = 0;
    int entry_count = 0;    // the tree's entries, also when they are not kept
    int highest_record = 0; // the highest record number an entry names
    bool walked = false;    // false when the tree could not be walked at all
};

// Whether a check keeps the tree's entries or only counts them (the opening checks need
// no list of every entry).
enum class IndexEntries { Kept, Counted };

// Record 1 of the directory file `key_name`, or the fault that keeps it from being read.
OrReason<std::string> ReadDirectoryRecord(const std::string& key_name);
// Checks index n of the directory record `directory` read from `key_name`.
// The node file is read a few thousand bytes at a time, through a cache of a bounded size.
IndexCheck CheckIndexTree(const std::string& directory, const std::string& key_name, int n,
                          IndexEntries entries = IndexEntries::Kept);

} // namespace zorbix
