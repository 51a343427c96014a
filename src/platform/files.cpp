/*
 * Finds files the way DOS names them and reads, replaces or removes them through POSIX calls.
 * Reading, replacing and removing first pass the name through ResolveName, while errors keep the
 * spelling the caller used. Reading checks the descriptor it has opened; replacing writes a
 * complete new file beside the old one and renames it into place last, so that a failure on the
 * way leaves the old file as it was. No state is kept between calls, but bare names depend on the
 * process's current directory.
 */
#include "platform/files.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ascii.h"
#include "platform/full_io.h"

namespace zorbix {
namespace {

bool IsRegular(const std::string& name)
{
    struct stat st {};
    return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Iterative glob with one backtrack point: linear in practice, no recursion blow-up.
bool Glob(const std::string& p, const std::string& s)
{
    size_t pi = 0, si = 0, star = std::string::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || AsciiUpper(p[pi]) == AsciiUpper(s[si]))) {
            ++pi, ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            // The star stands for nothing at first; each later mismatch gives it one more
            // character. "A*C" on "ABCC" sets mark to 1, moves it to 2 past the B, then to 3
            // because the first C leaves a character over, and matches.
            star = pi++;
            mark = si;
        } else if (star != std::string::npos) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

// A folder that cannot be opened gives an empty list, the same as an empty folder.
std::vector<std::string> DirectoryEntries()
{
    std::vector<std::string> names;
    DIR* dir = opendir(".");
    if (dir == nullptr)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

} // namespace

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

std::string ResolveName(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos || access(name.c_str(), F_OK) == 0)
        return name;
    std::string found;
    int matches = 0;
    for (const std::string& entry : DirectoryEntries()) {
        if (SameIgnoringCase(entry, name)) {
            found = entry;
            ++matches;
        }
    }
    // With README.TXT and Readme.txt both present, "readme.txt" matches twice and comes back
    // unchanged, so the result does not hang on directory order.
    return matches == 1 ? found : name;
}

// For "NAME.*" on "NAME" the plain match fails at the dot; the second try drops the last two
// characters of the pattern and matches.
bool WildcardMatch(const std::string& pattern, const std::string& name)
{
    if (Glob(pattern, name))
        return true;
    // DOS: "*.*" and "NAME.*" also take names without an extension.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
        name.find('.') == std::string::npos)
        return Glob(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

std::vector<std::string> ListFiles(const std::string& pattern)
{
    std::vector<std::string> names;
    for (const std::string& entry : DirectoryEntries())
        if (WildcardMatch(pattern, entry) && IsRegular(entry))
            names.push_back(entry);
    return names;
}

bool FileExists(const std::string& pattern)
{
    if (pattern.empty())
        return false;
    if (pattern.find_first_of("?*") == std::string::npos)
        return IsRegular(ResolveName(pattern));
    return !ListFiles(pattern).empty();
}

std::string DirectoryPart(const std::string& name)
{
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// lstat looks at the entry itself, so a link whose target is gone counts as taken too.
bool NameTaken(const std::string& name)
{
    struct stat st {};
    return !name.empty() && lstat(ResolveName(name).c_str(), &st) == 0;
}

bool IsBareName(const std::string& name)
{
    // A NUL inside the string would end it early at c_str(), and the name opened would not be the
    // name checked.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

namespace {

// A regular file opened for reading without following a link at its own name (when asked)
// and without waiting on a FIFO or device; -1 with errno set otherwise.
int OpenRegular(const std::string& path, bool follow)
{
    // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer. The type is
    // then checked on the descriptor, so the file judged is the file read.
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    return fd;
}

// Words the codes OpenRegular leaves: its own EINVAL for a wrong type, and ELOOP, which open gives
// for a link under O_NOFOLLOW.
FileError NotRegular(const std::string& verb, const std::string& name, int error_number)
{
    if (error_number == EINVAL)
        return FileError("Cannot " + verb + " " + name + ": not a regular file");
    if (error_number == ELOOP)
        return FileError("Cannot " + verb + " " + name + ": it is a symbolic link");
    return FileErrorFor(verb, name, error_number);
}

// A save's temporary file of `path` is named ".NAME.SCR.zorbix-save-" and six letters or
// digits: hidden, and a name no user would give a file of their own.
const char kTemporaryMarker[] = ".zorbix-save-";

// The X's must stay the last six characters: mkstemp, NameUnnamed and RemoveStaleTemporaries rely
// on it. "D/A.SCR" gives "D/.A.SCR.zorbix-save-XXXXXX", in the same folder because rename cannot
// cross file systems.
std::string TemporaryPattern(const std::string& path)
{
    const std::string folder = DirectoryPart(path);
    return folder + "." + path.substr(folder.size()) + kTemporaryMarker + "XXXXXX";
}

bool IsTemporaryName(const std::string& name, const std::string& prefix)
{
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Temporary files of earlier saves of `path` that were killed before their rename: only
// those of exactly that name's pattern that are regular files of this user; whatever else
// lies beside the file stays.
void RemoveStaleTemporaries(const std::string& path)
{
    const std::string folder = DirectoryPart(path);
    const std::string pattern = TemporaryPattern(path);
    // Drops the folder and the six X's, as readdir gives names without a folder: "D/A.SCR" leaves
    // ".A.SCR.zorbix-save-".
    const std::string prefix = pattern.substr(folder.size(), pattern.size() - folder.size() - 6);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return;
    // Collected first and removed after closedir, so that this loop does not change the directory
    // while reading it.
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st {};
        if (IsTemporaryName(name, prefix) && lstat((folder + name).c_str(), &st) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == geteuid())
            stale.push_back(folder + name);
    }
    closedir(dir);
    for (const std::string& name : stale)
        ::unlink(name.c_str());
}

// A file in `folder` that has no name yet, so that it vanishes with the process; -1 where
// the file system cannot make one.
int OpenUnnamed(const std::string& folder, mode_t mode)
{
#ifdef O_TMPFILE
    return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
    (void)folder;
    (void)mode;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// Gives the unnamed file `fd` the name `temp` (a fresh TemporaryPattern); false with errno.
bool NameUnnamed(int fd, std::string& temp)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint64_t seed = static_cast<uint64_t>(getpid()) * 2654435761u ^
                        static_cast<uint64_t>(attempt) * 40503u ^
                        static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&temp));
        // Draws six new letters for each attempt, from the upper bits of seed because the low bits
        // of such a generator repeat quickly.
        for (size_t i = temp.size() - 6; i < temp.size(); ++i) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            temp[i] = kLetters[(seed >> 33) % 62];
        }
        if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        // linkat does not replace an existing file, so EEXIST means only that these letters are in
        // use and others are worth a try.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

mode_t NewFileMode()
{
    // umask can be read only by setting it, so it is put back at once. A mask of 022 gives new
    // files 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string ReadRegularFile(const std::string& name)
{
    const int fd = OpenRegular(ResolveName(name), true);
    if (fd < 0)
        throw NotRegular("read", name, errno);
    ReadRest rest = ReadToEnd(fd);
    ::close(fd);
    if (rest.error != 0)
        throw FileErrorFor("read", name, rest.error);
    return std::move(rest.data);
}

// The refusals come before anything on disk is changed. The new file then gets its content, mode
// and sync, next a temporary name if it has none, and last the rename, which swaps old for new in
// one step.
void ReplaceFile(const std::string& name, const std::string& data, bool keep_tail)
{
    const std::string path = ResolveName(name);
    std::string content = data;
    mode_t mode = NewFileMode();
    struct stat st {};
    const bool existed = lstat(path.c_str(), &st) == 0;
    if (existed) {
        if (S_ISLNK(st.st_mode))
            throw FileError("Cannot write " + name + ": it is a symbolic link");
        if (!S_ISREG(st.st_mode))
            throw FileError("Cannot write " + name + ": not a regular file");
        // Replacing by rename would pass over what the file's own rights say.
        if (st.st_uid != geteuid())
            throw FileError("Cannot write " + name + ": it belongs to another user");
        if ((st.st_mode & S_IWUSR) == 0)
            throw FileErrorFor("write", name, EACCES);
        mode = st.st_mode & 07777;
        if (keep_tail) {
            const int fd = OpenRegular(path, false);
            if (fd < 0)
                throw NotRegular("read", name, errno);
            const ReadRest old = ReadToEnd(fd);
            ::close(fd);
            if (old.error != 0)
                throw FileErrorFor("read", name, old.error);
            // The tail starts where the new data ends: with 100 old bytes and 60 new ones, old
            // bytes 60 to 99 are kept.
            if (old.data.size() > data.size())
                content += old.data.substr(data.size());
        }
    }
    RemoveStaleTemporaries(path);
    std::string temp = TemporaryPattern(path);
    bool named = false;
    int fd = OpenUnnamed(DirectoryPart(path), mode);
    if (fd < 0) {
        // mkstemp writes the letters it chose into temp and creates the file under that name, so
        // from here a failure must unlink it.
        fd = mkstemp(temp.data());
        named = true;
    }
    if (fd < 0)
        throw FileErrorFor("write", name, errno);
    // The error number is passed by value before close and unlink can change errno. A file still
    // without a name needs no unlink, as it goes with its descriptor.
    auto fail = [&](int error_number) {
        ::close(fd);
        if (named)
            ::unlink(temp.c_str());
        return FileErrorFor("write", name, error_number);
    };
    if (const IoCount put = WriteFully(fd, content); put.error != 0)
        throw fail(put.error);
    // fchmod sets the mode exactly, since mkstemp creates with 0600 and open takes the umask off.
    // Syncing before the rename keeps the name from pointing at content not yet on disk.
    if (fchmod(fd, mode) != 0 || fsync(fd) != 0)
        throw fail(errno);
    if (!named) {
        if (!NameUnnamed(fd, temp))
            throw fail(errno);
        named = true;
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        throw FileErrorFor("write", name, errno);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // Kept before unlink, which may set errno itself.
        const int error_number = errno;
        ::unlink(temp.c_str());
        throw FileErrorFor("write", name, error_number);
    }
}

void RemoveRegularFile(const std::string& name)
{
    const std::string path = ResolveName(name);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        // The file is already gone, which is what the caller wanted.
        if (errno == ENOENT)
            return;
        throw FileErrorFor("remove", name, errno);
    }
    if (S_ISLNK(st.st_mode))
        throw FileError("Cannot remove " + name + ": it is a symbolic link");
    if (!S_ISREG(st.st_mode))
        throw FileError("Cannot remove " + name + ": not a regular file");
    if (::unlink(path.c_str()) != 0)
        throw FileErrorFor("remove", name, errno);
}

} // namespace zorbix
