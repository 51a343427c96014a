/*
 * Describes a folder as a map that two calls can compare, and sets up a victim file elsewhere
 * under /tmp. Entries are examined with lstat, so a link is recorded as a link and its target is
 * not read.
 */
#include "support/hostile_folder.h"

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace zorbix::test {

std::map<std::string, std::string> FolderSnapshot(const std::string& folder)
{
    std::map<std::string, std::string> seen;
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened gives the same empty map as an empty one.
    if (dir == nullptr)
        return seen;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (name == "." || name == ".." || lstat(path.c_str(), &st) != 0)
            continue;
        // Only regular files are opened; reading a FIFO could block the test.
        if (S_ISREG(st.st_mode)) {
            seen[name] = "file:" + ReadFile(path);
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096] = {};
            const ssize_t n = readlink(path.c_str(), target, sizeof target);
            // readlink adds no terminating zero, so the length comes from its result.
            seen[name] = "link:" + std::string(target, n > 0 ? static_cast<size_t>(n) : 0);
        } else {
            seen[name] = S_ISFIFO(st.st_mode) ? "fifo" : S_ISDIR(st.st_mode) ? "dir" : "other";
        }
    }
    closedir(dir);
    return seen;
}

Decoy::Decoy(size_t bytes)
{
    char name[] = "/tmp/zorbix-decoy-XXXXXX";
    path = mkdtemp(name);
    victim = path + "/victim";
    WriteFile(victim, std::string(bytes, 'v'));
}

Decoy::~Decoy()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

} // namespace zorbix::test
