// The KUL index manager: key indexes kept as binary search trees in node files beside a
// data file, sharing one directory file. One manager holds the directory record of the
// indexes open together.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zorbix {

class Journal;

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

    // Opens index n of the directory file named after the base of `name`. Sets the error
    // flag (and ErrorText) instead of throwing; never creates the directory file.
    void IndexOpen(int n, const std::string& name);
    // Creates index n, empty, with the given key length; leaves it closed. A file error
    // sets the error flag and ErrorText.
    void IndexCreate(int n, const std::string& node_name, int key_length,
                     const std::string& index_name);
    // 1 when index n holds at least one entry, else 0.
    int IndexStatus(int n) const;
    // First, Last, Search, Exact, Next, Prev, Add or Delete on index n; every argument is read
    // and written in place.
    void IndexCommand(IndexOp op, int n, std::string& key, int16_t& record_number,
                      int16_t& node);

    // 0 or 1, set by IndexOpen.
    int ErrorFlag() const;
    // Why the last open or command failed, naming the file; empty when nothing failed.
    const std::string& ErrorText() const;
    // Whether the last IndexCommand met a damaged tree (a cycle, a node outside the file, a
    // short read) or a file error: the caller ends with "Error: KUL Index Corrupt" or shows
    // ErrorText. node and recordNumber are then 0.
    bool Corrupt() const;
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

// IndexCommand with a named command; false when the index met damage or a file error
// (Corrupt, with ErrorText saying why).
bool RunIndex(IndexManager& indexes, IndexOp op, int n, std::string& key, int16_t& record_number,
              int16_t& node);

} // namespace zorbix
