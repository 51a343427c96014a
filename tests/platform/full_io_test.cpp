#include "platform/full_io.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::TempDir;

void Ignore(int) {}

// A pipe whose writer sends `data` in pieces of three bytes, while a second thread keeps
// interrupting the reader with a signal whose handler does not restart the call: the
// reader meets short counts and EINTR, and must still see every byte.
TEST(ReadFully, GathersShortCountsAndRidesOutSignals)
{
    struct sigaction action {}, old {};
    action.sa_handler = Ignore; // no SA_RESTART: a blocked read ends with EINTR
    sigaction(SIGUSR1, &action, &old);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string data;
    for (int i = 0; i < 3000; ++i)
        data += static_cast<char>('A' + i % 26);
    const pthread_t reader = pthread_self();
    std::atomic<bool> done{false};
    std::thread interrupter([&] {
        while (!done)
            pthread_kill(reader, SIGUSR1);
    });
    std::thread writer([&] {
        for (size_t at = 0; at < data.size(); at += 3)
            (void)WriteFully(fds[1], std::string_view(data).substr(at, 3));
        close(fds[1]);
    });
    std::string got(data.size() + 10, '\0');
    const IoCount count = ReadFully(fds[0], got);
    done = true;
    interrupter.join();
    writer.join();
    close(fds[0]);
    sigaction(SIGUSR1, &old, nullptr);
    EXPECT_EQ(count.error, 0);
    ASSERT_EQ(count.done, data.size()); // stopped at the end of the file, not before
    EXPECT_EQ(got.substr(0, count.done), data);
}

TEST(ReadFully, AtAnOffsetAndPastTheEnd)
{
    TempDir dir;
    const int fd = open("F", O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(WriteFully(fd, "0123456789").error, 0);
    ASSERT_EQ(WriteFully(fd, "xy", 3).error, 0); // in place, the file position unmoved
    std::string buffer(4, '\0');
    EXPECT_EQ(ReadFully(fd, buffer, 2).done, 4u);
    EXPECT_EQ(buffer, "2xy5");
    EXPECT_EQ(ReadFully(fd, buffer, 8).done, 2u); // the file ends first
    EXPECT_EQ(ReadFully(fd, buffer).done, 0u);    // the position is at the end
    close(fd);
    EXPECT_EQ(ReadFully(fd, buffer).error, EBADF);
}

// A write that crosses a full disk gets a short count first, then the error: both are
// reported, the count saying how far it got.
TEST(WriteFully, ReportsTheErrorAfterAShortCount)
{
    TempDir dir;
    const int fd = open("F", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    IoCount put;
    {
        test::FileSizeLimit limit(100);
        put = WriteFully(fd, std::string(250, 'x'));
    }
    close(fd);
    EXPECT_EQ(put.done, 100u);
    EXPECT_EQ(put.error, EFBIG);
}

TEST(ReadToEnd, ReadsPastOneBufferAndStopsPastTheLimit)
{
    TempDir dir;
    const std::string data(200000, 'z');
    const int fd = open("F", O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(WriteFully(fd, data).error, 0);
    lseek(fd, 0, SEEK_SET);
    const ReadRest all = ReadToEnd(fd);
    EXPECT_EQ(all.error, 0);
    EXPECT_EQ(all.data.size(), data.size());
    lseek(fd, 0, SEEK_SET);
    const ReadRest limited = ReadToEnd(fd, 1000);
    EXPECT_GT(limited.data.size(), 1000u); // more than the limit: the caller can tell
    EXPECT_LT(limited.data.size(), data.size());
    close(fd);
}

} // namespace
} // namespace zorbix
