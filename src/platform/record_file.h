// Random-access files of fixed-length records, record n at byte (n - 1) x length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_error.h"

namespace zorbix {

class Journal;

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
