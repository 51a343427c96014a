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
#include "platform/full_io.h"

namespace zorbix {
namespace {

constexpr char kHeader[] = "ZORBIX JOURNAL 1"; // 16 bytes
constexpr size_t kHeaderLength = sizeof kHeader - 1;
constexpr char kEntryMark[] = "ZJE";
constexpr char kFileMark[] = "ZJF"; // a whole file as it was before the change, or none
constexpr int64_t kFileLimit = int64_t{1} << 30; // a screen file, never a database

void WriteAll(int fd, std::string_view data, int64_t offset, const std::string& name)
{
    if (const IoCount put = WriteFully(fd, data, offset); put.error != 0)
        throw FileErrorFor("write", name, put.error);
}

std::string ReadAt(int fd, int64_t offset, int64_t length, const std::string& name)
{
    std::string data(static_cast<size_t>(length), '\0');
    const IoCount got = ReadFully(fd, data, offset);
    if (got.error != 0)
        throw FileErrorFor("read", name, got.error);
    data.resize(got.done);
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
    bool whole_file = false; // a kFileMark entry: the file's whole bytes, or none
    bool existed = false;
};

// A kFileMark entry at `at`: mark, name length, name, whether the file existed, its length
// (8 bytes), its bytes and the checksum. False when it is torn.
bool ParseFileEntry(const std::string& data, size_t at, Entry& e, size_t& next)
{
    const size_t name_length = static_cast<uint8_t>(data[at + 3]);
    const size_t fixed = 4 + name_length + 1 + 8;
    if (data.size() - at < fixed + 4)
        return false;
    e.name = data.substr(at + 4, name_length);
    e.whole_file = true;
    e.existed = data[at + 4 + name_length] != 0;
    const uint64_t length = LittleEndianAt(data, at + 4 + name_length + 1, 8);
    if (length > static_cast<uint64_t>(data.size() - at - fixed - 4))
        return false;
    e.bytes = data.substr(at + fixed, static_cast<size_t>(length));
    const size_t end = at + fixed + static_cast<size_t>(length);
    if (LittleEndianAt(data, end, 4) != Fnv32(std::string_view(data).substr(at, end - at)))
        return false;
    next = end + 4;
    return true;
}

// The whole entries of a journal; a torn last one belongs to a write that never happened.
std::vector<Entry> ParseJournal(const std::string& data)
{
    std::vector<Entry> entries;
    if (data.size() < kHeaderLength || data.compare(0, kHeaderLength, kHeader) != 0)
        return entries;
    size_t at = kHeaderLength;
    for (;;) {
        if (data.size() - at >= 4 && data.compare(at, 3, kFileMark) == 0) {
            Entry e;
            if (!ParseFileEntry(data, at, e, at))
                break;
            entries.push_back(std::move(e));
            continue;
        }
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

// A file saved whole goes back as it was: its old bytes written in place (the file made
// again when the change removed it), or, when there was none, the file the change made is
// removed. Never through a link.
void PutFileBack(const std::string& path, const Entry& e)
{
    if (!e.existed) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) != 0)
            throw FileErrorFor("remove", path, errno);
        return;
    }
    // A file the change could not replace after all (read-only, another user's) is as it
    // was: it is left alone, never opened for writing.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (reader >= 0) {
        struct stat st {};
        bool same = false;
        try {
            same = fstat(reader, &st) == 0 && S_ISREG(st.st_mode) &&
                   st.st_size == static_cast<off_t>(e.bytes.size()) &&
                   ReadAt(reader, 0, st.st_size, path) == e.bytes;
        } catch (const FileError&) {
        }
        ::close(reader);
        if (same)
            return;
    }
    int fd = OpenForRollBack(path);
    if (fd < 0)
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        throw FileErrorFor("write", path, errno);
    try {
        WriteAll(fd, e.bytes, 0, path);
        if (ftruncate(fd, static_cast<off_t>(e.bytes.size())) != 0 || fsync(fd) != 0)
            throw FileErrorFor("write", path, errno);
    } catch (const FileError&) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

// Applies the journal open (and locked) as `fd` at `path` and removes it; the caller
// closes `fd`.
void RollBackLocked(int fd, const std::string& path,
                    const std::function<bool(const std::string&)>& allowed)
{
    struct stat st {};
    if (fstat(fd, &st) != 0)
        throw FileErrorFor("read", path, errno);
    const std::string data = ReadAt(fd, 0, st.st_size, path);
    const std::vector<Entry> entries = ParseJournal(data);
    for (const Entry& e : entries)
        if (!IsBareName(e.name) || !allowed(e.name))
            throw FileError("Cannot roll back the unfinished change in " + path +
                            ": it names the file \"" + e.name + "\", which is not the database's");
    std::map<std::string, int> fds;
    std::map<std::string, int64_t> sizes; // the size before the change: the first entry's
    auto close_all = [&fds] {
        for (const auto& [name, file] : fds)
            if (file >= 0)
                ::close(file);
    };
    try {
        for (const Entry& e : entries) {
            if (e.whole_file)
                continue;
            if (!fds.count(e.name))
                fds[e.name] = OpenForRollBack(DirectoryPart(path) + e.name);
            if (!sizes.count(e.name))
                sizes[e.name] = e.old_size;
        }
        for (auto e = entries.rbegin(); e != entries.rend(); ++e)
            if (e->whole_file)
                PutFileBack(DirectoryPart(path) + e->name, *e);
            else if (fds[e->name] >= 0)
                WriteAll(fds[e->name], e->bytes, e->offset, e->name);
        for (const auto& [name, file] : fds) {
            if (file < 0)
                continue;
            if (ftruncate(file, static_cast<off_t>(sizes[name])) != 0 || fsync(file) != 0)
                throw FileErrorFor("write", name, errno);
        }
    } catch (const FileError& e) {
        close_all();
        throw FileError(std::string("Cannot roll back the unfinished change in ") + path + ": " +
                        e.what());
    }
    close_all();
    if (::unlink(path.c_str()) != 0)
        throw FileErrorFor("remove", path, errno);
    SyncFolderOf(path);
}

// Whether `error_number` says only that this file system (or a missing /proc) cannot make
// an unnamed file or give it a name, so a named temporary must do.
bool NoUnnamedFiles(int error_number)
{
    return error_number == EOPNOTSUPP || error_number == EISDIR || error_number == EINVAL ||
           error_number == ENOENT || error_number == EXDEV || error_number == EPERM;
}

// Locks the new journal `fd`, writes its header and syncs it; false and errno on failure.
bool Prepare(int fd)
{
    return flock(fd, LOCK_EX) == 0 &&
           pwrite(fd, kHeader, kHeaderLength, 0) == static_cast<ssize_t>(kHeaderLength) &&
           fsync(fd) == 0;
}

} // namespace

Journal::Journal(const std::string& path) : path_(path)
{
    // Locked and given its header before it gets its name: an opener never meets it
    // unlocked or empty, so it never takes a live change for a dead one. A link never
    // replaces: with a journal already there this change does not start.
    const std::string folder = DirectoryPart(path).empty() ? "." : DirectoryPart(path);
    auto fail = [&](int error_number, const std::string& temp) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        if (!temp.empty())
            ::unlink(temp.c_str());
        return FileErrorFor("create", path_, error_number);
    };
    fd_ = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    bool named = false;
    if (fd_ >= 0) {
        if (!Prepare(fd_))
            throw fail(errno, "");
        if (::linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(fd_)).c_str(), AT_FDCWD,
                     path.c_str(), AT_SYMLINK_FOLLOW) == 0)
            named = true;
        else if (!NoUnnamedFiles(errno))
            throw fail(errno, "");
    } else if (!NoUnnamedFiles(errno)) {
        throw fail(errno, "");
    }
    if (!named) {
        if (fd_ >= 0)
            ::close(fd_);
        const std::string temp = path + "." + std::to_string(getpid()) + ".new";
        fd_ = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0)
            throw fail(errno, "");
        if (!Prepare(fd_) || ::link(temp.c_str(), path.c_str()) != 0)
            throw fail(errno, temp);
        ::unlink(temp.c_str());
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
    if (!done_) {
        try {
            // Still under this journal's lock: no opener can roll it back at the same time.
            RollBackLocked(fd_, path_,
                           [this](const std::string& name) { return files_.count(name) > 0; });
        } catch (const FileError&) {
            // The journal stays; the next opening rolls the change back.
        }
    }
    ::close(fd_);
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
    if (!first && (offset >= end || it->second.whole))
        return; // bytes the file did not have, or all it had is saved: nothing to add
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
    if (offset <= 0 && offset + length >= old_size)
        it->second.whole = true;
}

std::optional<std::string> Journal::ProtectFile(const std::string& name)
{
    if (fd_ < 0 || done_)
        throw FileError("Cannot write " + name + ": the change has ended");
    const std::string bare = name.substr(DirectoryPart(name).size());
    if (bare.size() > 255)
        throw FileError("Cannot write " + name + ": the name is too long");
    std::optional<std::string> old;
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            throw FileError("Cannot write " + name + ": it is a symbolic link");
        if (!S_ISREG(st.st_mode))
            throw FileError("Cannot write " + name + ": not a regular file");
        if (st.st_size > kFileLimit)
            throw FileError("Cannot write " + name + ": it is too large to be kept for undo");
        const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            throw FileErrorFor("read", name, errno);
        try {
            old = ReadAt(fd, 0, st.st_size, name);
        } catch (const FileError&) {
            ::close(fd);
            throw;
        }
        ::close(fd);
    } else if (errno != ENOENT) {
        throw FileErrorFor("read", name, errno);
    }
    if (files_.count(bare))
        return old; // saved at the change's first write of it
    std::string entry = kFileMark;
    entry += static_cast<char>(bare.size());
    entry += bare;
    entry += static_cast<char>(old ? 1 : 0);
    PutLittleEndian(entry, static_cast<uint64_t>(old ? old->size() : 0), 8);
    if (old)
        entry += *old;
    PutLittleEndian(entry, Fnv32(entry), 4);
    Append(entry);
    File file;
    file.whole = true;
    files_.emplace(bare, file);
    return old;
}

void Journal::Commit()
{
    for (auto& [name, file] : files_)
        if (file.fd >= 0 && fsync(file.fd) != 0)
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
    // Its writer may have ended the change between the open and the lock: a journal no
    // longer under its name is done with and must not be applied.
    struct stat now {};
    if (fstat(fd, &st) != 0 || st.st_nlink == 0 || ::lstat(path.c_str(), &now) != 0 ||
        now.st_ino != st.st_ino || now.st_dev != st.st_dev) {
        ::close(fd);
        return false;
    }
    try {
        RollBackLocked(fd, path, allowed);
    } catch (const FileError&) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return true;
}

} // namespace zorbix
