/*
 * Moves the whole process into a new directory and back, so relative file names in a test land
 * there. As the working directory is shared by the process, nested guards must end in reverse
 * order.
 */
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace zorbix::test {

TempDir::TempDir()
{
    old_cwd_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "zorbix-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    // mkdtemp has replaced the X's in place, so `pattern` now holds the real name.
    path_ = pattern;
    std::filesystem::current_path(path_);
}

TempDir::~TempDir()
{
    // The error_code overloads keep these calls from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::current_path(old_cwd_, ec);
    // Tests may leave read-only folders behind; make them writable so they can go.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    // The walk above does not visit the top folder itself.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace zorbix::test
