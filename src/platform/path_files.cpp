/*
 * Reads, finds, classifies and replaces files named by path. The reader opens first and checks the
 * open descriptor, so it follows a symbolic link, while the other functions judge the path with
 * lstat and see the link itself. No state is kept between calls. The writing is left to
 * ReplaceFile, and its error messages are reworded here to show the path as the caller gave it.
 */
#include "platform/path_files.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/full_io.h"

namespace zorbix {
namespace {

bool IsPlainRegular(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

FileHead ReadFileHead(const std::string& path, size_t limit)
{
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw FileErrorFor("open", path, errno);
    struct stat st {};
    // Checking the descriptor rather than the path makes the file that was judged the same one
    // that is read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError("Cannot open " + path + ": not a regular file");
    }
    FileHead head;
    head.size = st.st_size;
    head.modified = st.st_mtime;
    head.data.resize(limit);
    const IoCount got = ReadFully(fd, head.data);
    ::close(fd);
    if (got.error != 0)
        throw FileErrorFor("read", path, got.error);
    // The buffer was sized to the limit and is cut to what arrived: with limit 512 and a 100-byte
    // file, data ends up 100 bytes long.
    head.data.resize(got.done);
    return head;
}

std::optional<std::string> FindRegularFile(const std::string& folder, const std::string& name)
{
    if (!IsBareName(name))
        return std::nullopt;
    // An empty folder must give an empty prefix, since "/" + name would look in the root folder.
    const std::string prefix = folder.empty() ? "" : folder + "/";
    if (IsPlainRegular(prefix + name))
        return prefix + name;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return std::nullopt;
    std::string found;
    int matches = 0;
    while (const dirent* entry = readdir(dir)) {
        if (SameIgnoringCase(entry->d_name, name)) {
            found = entry->d_name;
            ++matches;
        }
    }
    closedir(dir);
    // Two entries "Data" and "DATA" asked for as "data" give matches 2, and neither is chosen.
    // Links and folders are counted too, so they can also make a name ambiguous.
    if (matches != 1 || !IsPlainRegular(prefix + found))
        return std::nullopt;
    return prefix + found;
}

PathKind PathKindAt(const std::string& path)
{
    struct stat st {};
    if (path.empty() || lstat(path.c_str(), &st) != 0)
        return PathKind::None;
    return S_ISLNK(st.st_mode)   ? PathKind::Link
           : S_ISREG(st.st_mode) ? PathKind::Regular
                                 : PathKind::Other;
}

void WriteFileAt(const std::string& path, const std::string& data, const std::string& keep,
                 bool keep_tail)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            throw FileError("Cannot write " + path + ": it is a symbolic link");
        if (!S_ISREG(st.st_mode))
            throw FileError("Cannot write " + path + ": not a regular file");
        struct stat input {};
        // Device and inode are compared instead of the names, so another spelling of the path or a
        // hard link to the input is recognised too.
        if (!keep.empty() && stat(keep.c_str(), &input) == 0 && input.st_dev == st.st_dev &&
            input.st_ino == st.st_ino)
            throw FileError("Cannot write " + path + ": it is the input file");
    }
    // A name with a folder in it is taken as it stands, never matched ignoring case.
    const std::string name = path.find('/') == std::string::npos ? "./" + path : path;
    try {
        ReplaceFile(name, data, keep_tail);
    } catch (const FileError& e) {
        std::string reason = e.what();
        const std::string shown = "Cannot write " + name;
        // For path "out.txt" the message begins "Cannot write ./out.txt", and the added "./" is
        // taken out again; other messages pass unchanged.
        if (reason.rfind(shown, 0) == 0)
            reason = "Cannot write " + path + reason.substr(shown.size());
        throw FileError(reason);
    }
}

} // namespace zorbix
