/*
 * Turns planned changes into bytes on the terminal, while `shown_` records what they leave there.
 * Paint, Mouse, Notice and Leave plan from that record and hand the plan to Send, which stores its
 * new state and writes its bytes. A copied text waits for the next Paint, Notice or Leave.
 */
#include "video/painter.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>
#include <utility>

#include "video/osc52.h"

namespace zorbix {

Painter::Painter(FILE* out, TermCaps caps) : out_(out), caps_(std::move(caps)) {}

void Painter::Paint(const Screen& screen)
{
    Send(PlanFrame(caps_, shown_, screen, clipboard_));
    clipboard_.reset();
}

void Painter::Mouse(bool on) { Send(PlanMouse(caps_, shown_, on)); }

void Painter::Notice()
{
    FramePlan plan = PlanPlain(caps_, shown_);
    if (clipboard_ && !caps_.ms.empty())
        plan.bytes.insert(0, Osc52Sequence(*clipboard_));
    clipboard_.reset();
    Cursor hidden;
    hidden.visible = false;
    // Planned from `plan.shown`, not `shown_`, since these bytes follow the plain ones.
    FramePlan cursor = PlanCursor(caps_, plan.shown, hidden);
    plan.bytes += cursor.bytes;
    plan.shown = std::move(cursor.shown);
    Send(std::move(plan));
    // Only after Send, which would overwrite the unknown state with the plan's.
    Invalidate();
}

void Painter::Leave()
{
    Send(PlanLeave(caps_, shown_, clipboard_));
    clipboard_.reset();
}

void Painter::Send(FramePlan plan)
{
    shown_ = std::move(plan.shown);
    const std::string& pending = plan.bytes;
    for (size_t done = 0; done < pending.size();) {
        const ssize_t put = ::write(fileno(out_), pending.data() + done, pending.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A non-blocking terminal is full: wait up to a second for room, then try the rest again.
        if (put < 0 && errno == EAGAIN) {
            pollfd ready = {fileno(out_), POLLOUT, 0};
            poll(&ready, 1, 1000);
            continue;
        }
        if (put <= 0)
            break; // the terminal is gone: the next read tells
        done += static_cast<size_t>(put);
    }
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

} // namespace zorbix
