#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorbix {
namespace {

char Upper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch; }

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    return true;
}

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
        if (pi < p.size() && (p[pi] == '?' || Upper(p[pi]) == Upper(s[si]))) {
            ++pi, ++si;
        } else if (pi < p.size() && p[pi] == '*') {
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
    return matches == 1 ? found : name;
}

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

std::vector<std::string> ListFiles(const std::string& spec)
{
    std::vector<std::string> names;
    for (const std::string& entry : DirectoryEntries())
        if (WildcardMatch(spec, entry) && IsRegular(entry))
            names.push_back(entry);
    return names;
}

bool FileExists(const std::string& spec)
{
    if (spec.empty())
        return false;
    if (spec.find_first_of("?*") == std::string::npos)
        return IsRegular(ResolveName(spec));
    return !ListFiles(spec).empty();
}

bool IsBareName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::optional<std::string> ReadWholeFile(const std::string& name)
{
    const std::string path = ResolveName(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string data;
    char buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        data.append(buf, static_cast<size_t>(got));
    }
    ::close(fd);
    return data;
}

void ReplaceFile(const std::string& name, const std::string& data, bool keep_tail)
{
    const std::string path = ResolveName(name);
    std::string content = data;
    mode_t mode = 0666;
    struct stat st {};
    const bool existed = stat(path.c_str(), &st) == 0;
    if (existed) {
        if (!S_ISREG(st.st_mode))
            throw FileError("Cannot write " + name + ": not a regular file");
        mode = st.st_mode & 07777;
        if (keep_tail) {
            const auto old = ReadWholeFile(path);
            if (!old)
                throw FileErrorFor("read", name, errno ? errno : EIO);
            if (old->size() > data.size())
                content += old->substr(data.size());
        }
    }
    std::string temp = path + ".~XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        throw FileErrorFor("write", name, errno);
    auto fail = [&](int error_number) {
        ::close(fd);
        ::unlink(temp.c_str());
        return FileErrorFor("write", name, error_number);
    };
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t put = ::write(fd, content.data() + done, content.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            throw fail(errno);
        done += static_cast<size_t>(put);
    }
    if (fsync(fd) != 0)
        throw fail(errno);
    if (existed)
        fchmod(fd, mode);
    else
        fchmod(
            fd, 0666 & ~[] {
                mode_t m = umask(0);
                umask(m);
                return m;
            }());
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        throw FileErrorFor("write", name, errno);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int error_number = errno;
        ::unlink(temp.c_str());
        throw FileErrorFor("write", name, error_number);
    }
}

std::string CrlfText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace zorbix
