/*
 * Repeats read and write calls until the whole span is done, the file ends or an error stops them.
 * ReadToEnd builds on ReadFully, taking blocks from the file position until one comes back short.
 */
#include "platform/full_io.h"

#include <array>
#include <cerrno>
#include <unistd.h>

namespace zorbix {

IoCount ReadFully(int fd, std::span<char> buffer, int64_t offset)
{
    IoCount count;
    while (count.done < buffer.size()) {
        char* at = buffer.data() + count.done;
        const size_t wanted = buffer.size() - count.done;
        // pread leaves the file position alone, so reads at an offset do not disturb those that go
        // on from it.
        const ssize_t got = offset < 0
                                ? ::read(fd, at, wanted)
                                : ::pread(fd, at, wanted, static_cast<off_t>(offset + count.done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            count.error = errno;
            break;
        }
        // The end of the file leaves error at 0; a caller sees it by done being less than the
        // buffer's size.
        if (got == 0)
            break;
        count.done += static_cast<size_t>(got);
    }
    return count;
}

IoCount WriteFully(int fd, std::string_view data, int64_t offset)
{
    IoCount count;
    while (count.done < data.size()) {
        const char* at = data.data() + count.done;
        const size_t left = data.size() - count.done;
        const ssize_t put = offset < 0
                                ? ::write(fd, at, left)
                                : ::pwrite(fd, at, left, static_cast<off_t>(offset + count.done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            count.error = put < 0 ? errno : EIO; // a write of 0 bytes would repeat forever
            break;
        }
        count.done += static_cast<size_t>(put);
    }
    return count;
}

ReadRest ReadToEnd(int fd, size_t limit)
{
    ReadRest rest;
    std::array<char, 65536> buffer;
    // The limit is tested between blocks: with 100000, a long file stops at 131072 bytes, not at
    // the limit itself.
    while (rest.data.size() <= limit) {
        const IoCount got = ReadFully(fd, buffer);
        rest.data.append(buffer.data(), got.done);
        rest.error = got.error;
        if (got.error != 0 || got.done < buffer.size())
            break;
    }
    return rest;
}

} // namespace zorbix
