/*
 * Reads and writes numbered records through a descriptor that one object owns. Open produces the
 * object, each access works out its byte offset from the record number, and Close or the
 * destructor releases the descriptor. With a journal attached, Write and Truncate hand it the old
 * byte range before they change the file. On a closed file the reading methods return empty or
 * zero results, while Write throws.
 */
#include "platform/record_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>
#include <utility>

#include "platform/files.h"
#include "platform/full_io.h"
#include "platform/journal.h"

namespace zorbix {

// The source is left with descriptor -1, so its destructor closes nothing. The journal is a
// borrowed pointer that moves along and is never deleted here.
RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), length_(other.length_), name_(std::move(other.name_)),
      journal_(std::exchange(other.journal_, nullptr))
{
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept
{
    // Without this test, assigning an object to itself would close its own descriptor.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        length_ = other.length_;
        name_ = std::move(other.name_);
        journal_ = std::exchange(other.journal_, nullptr);
    }
    return *this;
}

RecordFile::~RecordFile() { Close(); }

RecordFile RecordFile::Open(const std::string& name, int record_length, Mode mode)
{
    RecordFile file;
    file.name_ = ResolveName(name);
    // The length is at least 1 because Records and ReadRecords divide by it.
    file.length_ = record_length > 0 ? record_length : 1;
    // Without O_NONBLOCK, opening a FIFO waits for a writer for ever.
    int flags = O_CLOEXEC | O_NONBLOCK;
    // The two writing modes refuse a link as the last part of the path; ReadOnly follows it.
    switch (mode) {
    case Mode::ReadWrite: flags |= O_RDWR | O_NOFOLLOW; break;
    case Mode::ReadOnly: flags |= O_RDONLY; break;
    case Mode::Create: flags |= O_RDWR | O_CREAT | O_NOFOLLOW; break;
    }
    file.fd_ = ::open(file.name_.c_str(), flags, 0666);
    if (file.fd_ < 0 && errno == ELOOP)
        throw FileError("Cannot open " + name + ": it is a symbolic link");
    if (file.fd_ < 0 && errno == ENXIO) // a FIFO without a reader, opened for writing
        throw FileError("Cannot open " + name + ": not a regular file");
    if (file.fd_ < 0)
        throw FileErrorFor("open", name, errno);
    struct stat st {};
    if (fstat(file.fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        file.Close();
        throw FileError("Cannot open " + name + ": not a regular file");
    }
    return file;
}

int64_t RecordFile::Size() const
{
    struct stat st {};
    if (fd_ < 0 || fstat(fd_, &st) != 0)
        return 0;
    return st.st_size;
}

std::string RecordFile::Read(int64_t n) const
{
    std::string data(static_cast<size_t>(length_), '\0');
    if (fd_ < 0 || n < 1)
        return data;
    // Record 3 of a file with 128-byte records starts at byte 256.
    const off_t offset = static_cast<off_t>((n - 1) * length_);
    // Past the end the rest stays zero bytes.
    if (const IoCount got = ReadFully(fd_, data, offset); got.error != 0)
        throw FileErrorFor("read", name_, got.error);
    return data;
}

std::string RecordFile::ReadRecords(int64_t first, int64_t count) const
{
    if (fd_ < 0 || first < 1 || count < 1)
        return "";
    std::string data(static_cast<size_t>(count * length_), '\0');
    const off_t offset = static_cast<off_t>((first - 1) * length_);
    const IoCount got = ReadFully(fd_, data, offset);
    if (got.error != 0)
        throw FileErrorFor("read", name_, got.error);
    // A partial last record is dropped: with length 100 and 250 bytes read, 250 - 50 leaves 200,
    // two whole records.
    data.resize(got.done - got.done % static_cast<size_t>(length_));
    return data;
}

FileStamp RecordFile::Stamp() const
{
    FileStamp stamp;
    struct stat st {};
    // The default stamp has size -1 and is not settled, so it cannot equal that of a file that was
    // examined.
    if (fd_ < 0 || fstat(fd_, &st) != 0)
        return stamp;
    constexpr int64_t kSecond = 1'000'000'000;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified_ns = st.st_mtim.tv_sec * kSecond + st.st_mtim.tv_nsec;
    stamp.changed_ns = st.st_ctim.tv_sec * kSecond + st.st_ctim.tv_nsec;
    // File times come from a clock that may lag by a tick (a few ms): a change in the
    // tick after this one could leave the times as they are.
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t now_ns = now.tv_sec * kSecond + now.tv_nsec;
    constexpr int64_t kTicks = 100'000'000; // 0.1 s, far more than any kernel's tick
    // Both times must lie more than 0.1 s back. A time ahead of the clock, as after the clock was
    // set back, therefore counts as unsettled.
    stamp.settled = stamp.changed_ns < now_ns - kTicks && stamp.modified_ns < now_ns - kTicks;
    return stamp;
}

void RecordFile::Write(int64_t n, std::string_view data)
{
    if (fd_ < 0)
        throw FileError("Cannot write " + name_ + ": file is not open");
    if (n < 1)
        throw FileError("Cannot write " + name_ + ": bad record number");
    // Exactly one record's length is written, so the neighbouring records keep their bytes.
    std::string record(data.substr(0, static_cast<size_t>(length_)));
    record.resize(static_cast<size_t>(length_), '\0');
    const off_t offset = static_cast<off_t>((n - 1) * length_);
    // This must come before the write, since afterwards the old bytes are gone and could not be
    // rolled back.
    if (journal_ != nullptr)
        journal_->Protect(name_, fd_, offset, length_);
    if (const IoCount put = WriteFully(fd_, record, offset); put.error != 0)
        throw FileErrorFor("write", name_, put.error);
}

void RecordFile::Truncate(int64_t records)
{
    // With 1000 bytes and length 100, 7 records give size 700 and the last 300 bytes are
    // journaled; 20 records give 1000, so nothing is cut.
    const int64_t size = std::min(Size(), records * length_);
    if (journal_ != nullptr)
        journal_->Protect(name_, fd_, size, Size() - size);
    if (ftruncate(fd_, static_cast<off_t>(size)) != 0)
        throw FileErrorFor("write", name_, errno);
}

void RecordFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // The -1 makes a second Close harmless, such as the destructor's after an explicit one.
    fd_ = -1;
}

} // namespace zorbix
