// What the hostile-file tests watch: a folder's whole contents, and a decoy folder outside
// the working folder whose file a hostile link points at and whose bytes must not change.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace zorbix::test {

// Each name with its kind and, for a regular file, its bytes; for a link, where it points.
std::map<std::string, std::string> FolderSnapshot(const std::string& folder);

struct Decoy {
    // A fresh folder under /tmp holding `victim`, `bytes` long.
    explicit Decoy(size_t bytes);
    ~Decoy();
    Decoy(const Decoy&) = delete;
    Decoy& operator=(const Decoy&) = delete;
    std::string path, victim;
};

} // namespace zorbix::test
