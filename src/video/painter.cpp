/*
 * Composes terminal output in pending_ and moves shown_ on to what the terminal will show once
 * those bytes arrive. Each plan starts from shown_, so Paint can be called again before Flush.
 */
#include "video/painter.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace zorbix {

Painter::Painter(FILE* out, TermCaps caps) : out_(out), caps_(std::move(caps)) {}

void Painter::Paint(const Screen& screen)
{
    FramePlan plan = PlanFrame(caps_, shown_, screen);
    pending_ += plan.bytes;
    shown_ = std::move(plan.shown);
}

void Painter::Flush()
{
    // A write may take part of the bytes; `done` marks where the next one goes on.
    for (size_t done = 0; done < pending_.size();) {
        const ssize_t put = ::write(fileno(out_), pending_.data() + done, pending_.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A non-blocking terminal with a full buffer: wait up to a second for room, then try the
        // same rest again.
        if (put < 0 && errno == EAGAIN) {
            pollfd ready = {fileno(out_), POLLOUT, 0};
            poll(&ready, 1, 1000);
            continue;
        }
        if (put <= 0)
            break; // the terminal is gone: the next read tells
        done += static_cast<size_t>(put);
    }
    pending_.clear();
}

void Painter::Invalidate()
{
    shown_.known = false;
    shown_.pen_known = false;
    shown_.row = shown_.col = -1;
}

void Painter::Resize(int width, int height)
{
    caps_.width = width;
    caps_.height = height;
}

void Painter::Plain()
{
    FramePlan plan = PlanPlain(caps_, shown_);
    pending_ += plan.bytes;
    shown_ = std::move(plan.shown);
    Flush();
}

} // namespace zorbix
