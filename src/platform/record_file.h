// Random-access files of fixed-length records, record n at byte (n - 1) x length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_error.h"

namespace zorbix {

class Journal;

// What tells a file's content apart from one read earlier: its identity, size and change
// times. A change within the clock's last tick may not show, so a stamp is trusted only once
// its change time lies clearly in the past (`settled`).
struct FileStamp {
    uint64_t device = 0, inode = 0;
    int64_t size = -1, modified_ns = 0, changed_ns = 0;
    bool settled = false;
    bool Same(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified_ns == other.modified_ns && changed_ns == other.changed_ns;
    }
};

class RecordFile {
  public:
    enum class Mode { ReadWrite, ReadOnly, Create }; // Create makes the file if missing

    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    ~RecordFile();

    // Opens `name` (resolved case-insensitively); throws FileError. Never blocks: a FIFO,
    // device or folder is refused. A file opened for writing is never reached through a
    // symbolic link.
    static RecordFile Open(const std::string& name, int record_length, Mode mode);

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Name() const { return name_; }
    int64_t Size() const;
    // Whole records in the file; a partial tail does not count.
    int64_t Records() const { return Size() / length_; }
    // Record n (1-based); what lies past the end reads as zero bytes.
    std::string Read(int64_t n) const;
    // Records first to first + count - 1 in one read, only those the file holds whole.
    std::string ReadRecords(int64_t first, int64_t count) const;
    // Size -1 when the file is not open.
    FileStamp Stamp() const;
    // Writes record n, padded with zero bytes or cut to the record length; extends the file.
    void Write(int64_t n, std::string_view data);
    // Cuts the file to `records` records (never longer than it is); throws FileError.
    void Truncate(int64_t records);
    void Close();
    // While set, every write first saves the bytes it overwrites in `journal`.
    void Attach(Journal* journal) { journal_ = journal; }

  private:
    int fd_ = -1;
    int length_ = 1;
    std::string name_;
    Journal* journal_ = nullptr;
};

} // namespace zorbix
