// A fresh folder, entered for the life of a benchmark program and removed after it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zorbix {

struct BenchDir {
    BenchDir()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zorbix-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path = pattern;
        std::filesystem::current_path(path);
    }
    ~BenchDir()
    {
        std::error_code ec;
        std::filesystem::current_path("/", ec);
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

} // namespace zorbix
