/*
 * Keeps files in one private folder through a descriptor that stays open as long as the object
 * lives. The constructor makes the folder, opens it and checks its owner; the other methods then
 * name their files relative to that descriptor, so they stay in the same folder even if its path
 * is later renamed. The stored path serves for messages and for callers who ask for it. Failures
 * come out as FileError, except that an absent file is an ordinary result for Read and Remove, and
 * a held lock is one for Lock.
 */
#include "platform/state_folder.h"
#include "platform/full_io.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorbix {
namespace {

// HOME counts only when it is absolute; otherwise the user database is asked for the real user's
// folder, and that must be absolute as well.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/' ? entry->pw_dir
                                                                                   : "";
}

// Every missing folder on the way to `path` is made private; existing ones stay as they are.
void MakeParents(const std::string& path)
{
    // Starting at 1 skips the root slash. For "/home/u/.local/state/zorbix" this tries "/home" up
    // to "/home/u/.local/state" and leaves the last part to the constructor. Results are ignored
    // here because a parent that could not be made lets the constructor's own mkdir fail.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

std::string Describe(const std::string& path, const char* what)
{
    return "Cannot keep unsaved work in " + path + ": " + what;
}

} // namespace

std::string StateFolderPath()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/')
        return std::string(state) + "/zorbix";
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/.local/state/zorbix";
}

std::string CurrentFolder()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

StateFolder::StateFolder(const std::string& path) : path_(path)
{
    if (path.empty() || path[0] != '/')
        throw FileError(Describe(path, "not an absolute path"));
    MakeParents(path);
    // An entry that exists already is accepted for now; the open and the owner check below decide
    // whether it will do.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throw FileErrorFor("make", path, errno);
    fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        // Saved first, because lstat may overwrite errno. The link test comes before the ENOTDIR
        // one, since opening a link with these flags can also report ENOTDIR.
        const int error_number = errno;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            throw FileError(Describe(path, "it is a symbolic link"));
        if (error_number == ENOTDIR)
            throw FileError(Describe(path, "it is not a folder"));
        throw FileErrorFor("open", path, error_number);
    }
    struct stat st {};
    // A constructor that throws does not get its destructor run, so the descriptor has to be
    // closed here.
    if (::fstat(fd_, &st) != 0 || st.st_uid != ::geteuid()) {
        ::close(fd_);
        fd_ = -1;
        throw FileError(Describe(path, "it belongs to another user"));
    }
}

StateFolder::~StateFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<std::string> StateFolder::Read(const std::string& name, size_t limit) const
{
    const std::string shown = path_ + "/" + name;
    // Non-blocking, so that a FIFO planted under the name cannot hold the program.
    const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        if (errno == ELOOP)
            throw FileError("Cannot read " + shown + ": it is a symbolic link");
        throw FileErrorFor("read", shown, errno);
    }
    struct stat st {};
    // The checks collect their reason here instead of throwing, so the descriptor is closed in one
    // place whatever the outcome.
    std::string why;
    if (::fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file";
    else if (st.st_uid != ::geteuid())
        why = "it belongs to another user";
    else if (static_cast<size_t>(st.st_size) > limit)
        why = "it is too large";
    ReadRest rest;
    if (why.empty()) {
        // The size is tested again after reading because the file may have grown since fstat.
        rest = ReadToEnd(fd, limit);
        if (rest.error != 0)
            why = std::strerror(rest.error);
        else if (rest.data.size() > limit)
            why = "it is too large";
    }
    ::close(fd);
    if (!why.empty())
        throw FileError("Cannot read " + shown + ": " + why);
    return std::move(rest.data);
}

void StateFolder::Write(const std::string& name, const std::string& data) const
{
    const std::string shown = path_ + "/" + name;
    std::random_device random;
    std::string temp;
    int fd = -1;
    // O_EXCL makes open fail on a name already taken, and only that failure leads to another
    // random name, up to 16 tries. The temporary file lies in the same folder because a rename
    // cannot cross file systems.
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temp = "." + name + "." + std::to_string(random());
        fd =
            ::openat(fd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw FileErrorFor("write", shown, errno);
    // The error number comes in as an argument, since close and unlinkat may change errno before
    // the message is made.
    auto fail = [&](int error_number) {
        ::close(fd);
        ::unlinkat(fd_, temp.c_str(), 0);
        return FileErrorFor("write", shown, error_number);
    };
    if (const IoCount put = WriteFully(fd, data); put.error != 0)
        throw fail(put.error);
    // No fsync: the file guards against a killed program or a closed terminal, where the
    // rename alone is atomic, and a flush to the disk could hold up the next key for long.
    if (::close(fd) != 0) {
        // The descriptor must not be closed a second time after a failed close, so this branch
        // removes the temporary file itself instead of calling fail.
        const int error_number = errno;
        ::unlinkat(fd_, temp.c_str(), 0);
        throw FileErrorFor("write", shown, error_number);
    }
    // The rename replaces whatever entry had the name, a link included, and follows none.
    if (::renameat(fd_, temp.c_str(), fd_, name.c_str()) != 0) {
        const int error_number = errno;
        ::unlinkat(fd_, temp.c_str(), 0);
        throw FileErrorFor("write", shown, error_number);
    }
}

void StateFolder::Remove(const std::string& name) const
{
    if (::unlinkat(fd_, name.c_str(), 0) != 0 && errno != ENOENT)
        throw FileErrorFor("remove", path_ + "/" + name, errno);
}

std::string StateFolder::SetAside(const std::string& name) const
{
    // "plan" becomes "plan.damaged"; an earlier file of that name is replaced by the rename, so
    // just the latest one is kept.
    const std::string aside = name + ".damaged";
    if (::renameat(fd_, name.c_str(), fd_, aside.c_str()) != 0)
        throw FileErrorFor("rename", path_ + "/" + name, errno);
    return aside;
}

// The lock belongs to this opening of the file, so it ends when the returned descriptor is closed,
// at the latest when the process ends. A second call for the same name in the same program also
// gets -1 while the first descriptor is open. The file's content is neither read nor changed.
int StateFolder::Lock(const std::string& name) const
{
    const std::string shown = path_ + "/" + name;
    const int fd =
        ::openat(fd_, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == ELOOP)
            throw FileError("Cannot lock " + shown + ": it is a symbolic link");
        throw FileErrorFor("lock", shown, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        throw FileError("Cannot lock " + shown + ": not a regular file of this user");
    }
    // LOCK_NB makes a lock held elsewhere come back at once as EWOULDBLOCK, which becomes -1
    // below, instead of waiting for its holder.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error_number = errno;
        ::close(fd);
        if (error_number == EWOULDBLOCK)
            return -1;
        throw FileErrorFor("lock", shown, error_number);
    }
    return fd;
}

} // namespace zorbix
