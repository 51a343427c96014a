/*
 * Lowers only the soft file-size limit while the guard lives; the hard limit stays, so the
 * destructor may raise the soft one again.
 */
#include "support/file_size_limit.h"

#include <csignal>

namespace zorbix::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    std::signal(SIGXFSZ, old_handler_);
}

} // namespace zorbix::test
