#include "platform/journal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "formats/bytes.h"
#include "platform/files.h"

namespace zorbix {
namespace {

constexpr char kHeader[] = "ZORBIX JOURNAL 1"; // 16 bytes
constexpr size_t kHeaderLength = sizeof kHeader - 1;
constexpr char kEntryMark[] = "ZJE";

void WriteAll(int fd, std::string_view data, int64_t offset, const std::string& name)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t put = pwrite(fd, data.data() + done, data.size() - done,
                                   static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            throw FileErrorFor("write", name, errno);
        done += static_cast<size_t>(put);
    }
}

std::string ReadAt(int fd, int64_t offset, int64_t length, const std::string& name)
{
    std::string data(static_cast<size_t>(length), '\0');
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t got = pread(fd, data.data() + done, data.size() - done,
                                  static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FileErrorFor("read", name, errno);
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    data.resize(done);
    return data;
}

void SyncFolderOf(const std::string& path)
{
    const std::string folder = DirectoryPart(path).empty() ? "." : DirectoryPart(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

struct Entry {
    std::string name;
    int64_t offset = 0, old_size = 0;
    std::string bytes;
};

// The whole entries of a journal; a torn last one belongs to a write that never happened.
std::vector<Entry> ParseJournal(const std::string& data)
{
    std::vector<Entry> entries;
    if (data.size() < kHeaderLength || data.compare(0, kHeaderLength, kHeader) != 0)
        return entries;
    size_t at = kHeaderLength;
    for (;;) {
        if (data.size() - at < 4 || data.compare(at, 3, kEntryMark) != 0)
            break;
        const size_t name_length = static_cast<uint8_t>(data[at + 3]);
        const size_t fixed = 4 + name_length + 8 + 8 + 4;
        if (data.size() - at < fixed + 4)
            break;
        Entry e;
        e.name = data.substr(at + 4, name_length);
        size_t p = at + 4 + name_length;
        e.offset = static_cast<int64_t>(LittleEndianAt(data, p, 8));
        e.old_size = static_cast<int64_t>(LittleEndianAt(data, p + 8, 8));
        const uint64_t length = LittleEndianAt(data, p + 16, 4);
        if (data.size() - at < fixed + length + 4 || e.offset < 0 || e.old_size < 0)
            break;
        e.bytes = data.substr(at + fixed, length);
        const size_t end = at + fixed + length;
        if (LittleEndianAt(data, end, 4) != Fnv32(std::string_view(data).substr(at, end - at)))
            break;
        entries.push_back(std::move(e));
        at = end + 4;
    }
    return entries;
}

// Opens a file named in a journal for writing: a regular file, never through a link.
int OpenForRollBack(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? -1 : throw FileErrorFor("open", path, errno);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError("Cannot open " + path + ": not a regular file");
    }
    return fd;
}

} // namespace

Journal::Journal(const std::string& path) : path_(path)
{
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw FileErrorFor("create", path, errno);
    flock(fd_, LOCK_EX);
    try {
        WriteAll(fd_, std::string_view(kHeader, kHeaderLength), 0, path_);
        if (fsync(fd_) != 0)
            throw FileErrorFor("write", path_, errno);
    } catch (const FileError&) {
        ::close(fd_);
        ::unlink(path_.c_str());
        fd_ = -1;
        throw;
    }
    end_ = static_cast<int64_t>(kHeaderLength);
    SyncFolderOf(path_); // the journal must exist before anything it guards is written
}

Journal::~Journal()
{
    for (auto& [name, file] : files_)
        if (file.fd >= 0)
            ::close(file.fd);
    if (fd_ < 0)
        return;
    ::close(fd_);
    if (done_)
        return;
    try {
        RollBackJournal(path_, [this](const std::string& name) { return files_.count(name) > 0; });
    } catch (const FileError&) {
        // The journal stays; the next opening rolls the change back.
    }
}

void Journal::Append(const std::string& entry)
{
    WriteAll(fd_, entry, end_, path_);
    if (fdatasync(fd_) != 0)
        throw FileErrorFor("write", path_, errno);
    end_ += static_cast<int64_t>(entry.size());
}

void Journal::Protect(const std::string& name, int fd, int64_t offset, int64_t length)
{
    if (fd_ < 0 || done_)
        throw FileError("Cannot write " + name + ": the change has ended");
    const std::string bare = name.substr(DirectoryPart(name).size());
    auto it = files_.find(bare);
    const bool first = it == files_.end();
    if (first) {
        File file;
        struct stat st {};
        if (fstat(fd, &st) != 0)
            throw FileErrorFor("read", name, errno);
        file.old_size = st.st_size;
        file.fd = dup(fd);
        if (file.fd < 0)
            throw FileErrorFor("open", name, errno);
        it = files_.emplace(bare, file).first;
    }
    const int64_t old_size = it->second.old_size;
    const int64_t end = std::min(offset + length, old_size);
    if (!first && offset >= end)
        return; // bytes the file did not have: the size entry already undoes them
    const std::string old = offset < end ? ReadAt(fd, offset, end - offset, name) : "";
    std::string entry = kEntryMark;
    entry += static_cast<char>(bare.size());
    entry += bare;
    PutLittleEndian(entry, static_cast<uint64_t>(offset), 8);
    PutLittleEndian(entry, static_cast<uint64_t>(old_size), 8);
    PutLittleEndian(entry, old.size(), 4);
    entry += old;
    PutLittleEndian(entry, Fnv32(entry), 4);
    Append(entry);
}

void Journal::Commit()
{
    for (auto& [name, file] : files_)
        if (fsync(file.fd) != 0)
            throw FileErrorFor("write", DirectoryPart(path_) + name, errno);
    if (::unlink(path_.c_str()) != 0)
        throw FileErrorFor("remove", path_, errno);
    done_ = true;
    SyncFolderOf(path_);
}

bool RollBackJournal(const std::string& path,
                     const std::function<bool(const std::string&)>& allowed)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        throw FileError("Cannot roll back the unfinished change in " + path + ": " +
                        std::strerror(errno));
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError("Cannot roll back the unfinished change in " + path +
                        ": not a regular file");
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw FileError(path + ": the database is being changed by another program");
    }
    std::string data;
    try {
        data = ReadAt(fd, 0, st.st_size, path);
    } catch (const FileError&) {
        ::close(fd);
        throw;
    }
    const std::vector<Entry> entries = ParseJournal(data);
    for (const Entry& e : entries)
        if (!IsBareName(e.name) || !allowed(e.name)) {
            ::close(fd);
            throw FileError("Cannot roll back the unfinished change in " + path +
                            ": it names the file \"" + e.name + "\", which is not the database's");
        }
    std::map<std::string, int> fds;
    std::map<std::string, int64_t> sizes; // the size before the change: the first entry's
    try {
        for (const Entry& e : entries) {
            if (!fds.count(e.name))
                fds[e.name] = OpenForRollBack(DirectoryPart(path) + e.name);
            if (!sizes.count(e.name))
                sizes[e.name] = e.old_size;
        }
        for (auto e = entries.rbegin(); e != entries.rend(); ++e)
            if (fds[e->name] >= 0)
                WriteAll(fds[e->name], e->bytes, e->offset, e->name);
        for (const auto& [name, file] : fds) {
            if (file < 0)
                continue;
            if (ftruncate(file, static_cast<off_t>(sizes[name])) != 0 || fsync(file) != 0)
                throw FileErrorFor("write", name, errno);
        }
    } catch (const FileError& e) {
        for (const auto& [name, file] : fds)
            if (file >= 0)
                ::close(file);
        ::close(fd);
        throw FileError(std::string("Cannot roll back the unfinished change in ") + path + ": " +
                        e.what());
    }
    for (const auto& [name, file] : fds)
        if (file >= 0)
            ::close(file);
    const bool removed = ::unlink(path.c_str()) == 0;
    ::close(fd);
    if (!removed)
        throw FileErrorFor("remove", path, errno);
    SyncFolderOf(path);
    return true;
}

} // namespace zorbix
