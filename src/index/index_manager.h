// The KUL index manager: key indexes kept as binary search trees in node files beside a
// data file, sharing one directory file. One manager holds the directory record of the
// indexes open together.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_error.h"

namespace zorbix {

class Journal;

// The caller's variables of one index command: a key, the data record it names and the
// node that holds it (for add and delete, the node comes back as the status).
struct IndexCursor {
    std::string key;
    int16_t record = 0;
    int16_t node = 0;
    bool operator==(const IndexCursor&) const = default;
};

// An index that cannot be opened, a tree that is damaged (a cycle, a node outside the file,
// a short read) or a node file that cannot be read or written; what() names the file.
struct IndexFault : FileError {
    using FileError::FileError;
};

// The commands of IndexCommand by name.
enum class IndexOp : char {
    First = 'F',
    Last = 'L',
    Search = 'S',
    Exact = 'E',
    Next = 'N',
    Prev = 'P',
    Add = 'A',
    Delete = 'D',
};

class IndexManager {
  public:
    // Read: node files are opened for reading only and add and delete are refused.
    enum class Access { Change, Read };
    explicit IndexManager(Access access = Access::Change);
    ~IndexManager();
    IndexManager(const IndexManager&) = delete;
    IndexManager& operator=(const IndexManager&) = delete;
    // For swapping one database's open indexes for another's.
    IndexManager(IndexManager&&) noexcept;
    IndexManager& operator=(IndexManager&&) noexcept;

    // Opens index n of the directory file named after the base of `name`; never creates
    // the directory file. Throws IndexFault saying why it cannot be opened.
    void IndexOpen(int n, const std::string& name);
    // Creates index n, empty, with the given key length; leaves it closed. A key length,
    // name or number the directory has no room for is refused without a word; a file
    // error throws FileError.
    void IndexCreate(int n, const std::string& node_name, int key_length,
                     const std::string& index_name);
    // 1 when index n holds at least one entry, else 0.
    int IndexStatus(int n) const;
    // First, Last, Search, Exact, Next, Prev, Add or Delete on index n from `at`; returns
    // the variables as the command leaves them. Throws IndexFault when the index is not
    // open, its tree is damaged or its node file fails: the caller ends with "Error: KUL
    // Index Corrupt" or shows what() (nothing is written then).
    IndexCursor IndexCommand(IndexOp op, int n, IndexCursor at);
    // Closes every node file.
    void CloseAll();
    // Whether the directory file now holds another directory record than the one in memory
    // (another program added or deleted entries since it was read), or can no longer be read.
    bool DirectoryChanged() const;
    // While set, every write of the indexes first saves what it overwrites in `journal`.
    void UseJournal(Journal* journal);

    // The directory entry of index n as held in memory (0 when n is outside 1-20).
    bool IsOpen(int n) const;
    int KeyLength(int n) const;
    int KeyCount(int n) const;
    int NextRecord(int n) const;
    int FreeHead(int n) const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace zorbix
