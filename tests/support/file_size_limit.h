// A full disk as even root meets it: a limit on the size of the files this process writes.
#pragma once

#include <sys/resource.h>

namespace zorbix::test {

// Writes past `bytes` fail (with SIGXFSZ ignored, as EFBIG) while the guard lives; the old
// limit and signal handling come back when it goes, also when an assertion ends the test.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    struct rlimit old_limit_ {};
    void (*old_handler_)(int) = nullptr;
};

} // namespace zorbix::test
