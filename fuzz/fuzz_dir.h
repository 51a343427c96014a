// A private working folder for fuzz targets that need files; it goes, with what the target
// wrote there, when the fuzzer ends normally (a crash leaves it for a look).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace zorbix::fuzz {

class FuzzDir {
  public:
    FuzzDir()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zorbix-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0)
            std::abort();
        path_ = pattern;
    }
    ~FuzzDir()
    {
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(path_, ec);
    }
    FuzzDir(const FuzzDir&) = delete;
    FuzzDir& operator=(const FuzzDir&) = delete;

  private:
    std::string path_;
};

// Enters the folder on the first call; it lasts until the process exits.
inline void InFuzzDir() { static const FuzzDir dir; }

inline void Write(const std::string& name, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

} // namespace zorbix::fuzz
