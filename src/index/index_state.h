// Inside the index manager: the directory record in memory, the open node files, and one
// command's view of a node file. Shared by the directory handling and the tree walk.
#pragma once

#include <array>
#include <map>
#include <string>

#include "index/index_file.h"
#include "index/index_manager.h"
#include "platform/record_file.h"

namespace zorbix {

// Keys compare as unsigned bytes over the whole key length.
int CompareKeys(const std::string& a, const std::string& b);

// One command's view of a node file: reads go to the file (or to what this command has
// already changed), writes are held until every read has succeeded, so a damaged tree is
// found before anything is written. Every walk step is counted against the file's size, so
// a cycle ends the command instead of looping.
class Tree {
  public:
    Tree(RecordFile& file, int key_length, int next_record);

    // A node reached through a link: it must lie inside the file and below the next record.
    NodeRecord Get(int n);
    // A node of the tree that must hold an entry.
    NodeRecord Live(int n);
    // The child `child` of node `parent`, which must name `parent` as its parent.
    NodeRecord Child(int parent, int child);
    // A position handed in by the caller: what lies past the end reads as a blank record.
    NodeRecord Raw(int n);
    // From node `current` (read as `record`), down its right or left children as far as
    // they go; both end on the last node reached.
    void WalkToEnd(int& current, NodeRecord& record, bool rightwards);
    void Put(int n, const NodeRecord& node) { pending_[n] = node; }
    void Step();
    [[noreturn]] void Fail(const std::string& why);
    void Flush();

  private:
    RecordFile& file_;
    int key_length_;
    int next_record_;
    int64_t records_;
    int64_t steps_left_;
    std::map<int, NodeRecord> pending_;
};

struct IndexManager::State {
    struct OpenIndex {
        RecordFile file;
        int key_length = 0;
    };

    Access access = Access::Change;
    Journal* journal = nullptr;
    std::string directory = std::string(kDirectoryLength, '\0');
    std::string directory_path; // the .key file the directory record came from
    std::array<OpenIndex, kMaxIndex + 1> open;

    int Word(int offset) const { return GetWord(directory, offset); }
    void CloseIndexes();
    // A directory record of another .key file replaces the one in memory: the indexes open
    // on the old one would read counters that are not theirs.
    void Adopt(const std::string& path, std::string record);
    void WriteDirectory();

    // Create index n with node file `node_base`.Fn beside the directory file `key_path`.
    void Create(int n, const std::string& node_base, int key_length, const std::string& key_path);
    // Open index n of the directory file `key_path`; throws IndexFault when it cannot.
    void Open(int n, const std::string& key_path);
    // Emptied by deleting its last entry: the index is made anew and opened again.
    void Recreate(int n);

    // One command's view of the node file of the open index n.
    Tree TreeOf(int n);
    IndexCursor First(int n, bool leftwards);
    // `at.key` comes padded to the key length.
    IndexCursor Search(int n, bool exact, IndexCursor at);
    IndexCursor Step(int n, bool forwards, const IndexCursor& from);
    // The status: 1 when added, -1, -2 or -3 when refused. `key` is padded once it passes.
    int16_t Add(int n, std::string& key, int16_t record_number);
    IndexCursor Delete(int n, IndexCursor at);
};

} // namespace zorbix
