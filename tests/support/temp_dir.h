// A fresh directory, entered for the test's life and removed after.
#pragma once

#include <string>

namespace zorbix::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::string old_cwd_;
};

// Whole-file helpers for checking bytes written by the code under test.
std::string ReadFile(const std::string& name);
void WriteFile(const std::string& name, const std::string& bytes);

} // namespace zorbix::test
