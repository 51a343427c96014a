// An 80 x 25 pseudo-terminal for the terminal backend's tests: what is typed at it, and what
// the program writes to it, kept (so that drawing never blocks).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "video/screen.h"

namespace zorbix {

class RecordingPty {
  public:
    RecordingPty()
    {
        winsize size{};
        size.ws_row = kScreenRows;
        size.ws_col = kScreenCols;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
            return;
        reader_ = std::thread([this] {
            char buffer[8192];
            while (!stop_) {
                pollfd in{master_, POLLIN, 0};
                if (poll(&in, 1, 20) <= 0)
                    continue;
                const ssize_t n = read(master_, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                std::lock_guard<std::mutex> lock(mutex_);
                seen_.append(buffer, static_cast<size_t>(n));
                ready_.notify_all();
            }
        });
    }
    ~RecordingPty()
    {
        stop_ = true;
        if (reader_.joinable())
            reader_.join();
        if (master_ >= 0)
            close(master_);
    }
    RecordingPty(const RecordingPty&) = delete;
    RecordingPty& operator=(const RecordingPty&) = delete;

    bool Open() const { return master_ >= 0; }
    int Slave() const { return slave_; }
    // Types `bytes` at the terminal, as its keyboard would.
    void Send(const std::string& bytes) const
    {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Everything written so far: a mark written after it on the same terminal tells its end.
    std::string Take()
    {
        static const std::string kMark = "\x1b_mark\x1b\\";
        [[maybe_unused]] const ssize_t put = write(slave_, kMark.data(), kMark.size());
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait_for(lock, std::chrono::seconds(5),
                        [&] { return seen_.find(kMark) != std::string::npos; });
        const size_t end = seen_.find(kMark);
        std::string taken = seen_.substr(0, end);
        seen_.erase(0, end == std::string::npos ? std::string::npos : end + kMark.size());
        return taken;
    }

  private:
    int master_ = -1, slave_ = -1;
    std::atomic<bool> stop_{false};
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::string seen_;
};

} // namespace zorbix
