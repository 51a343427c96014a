// Whole reads and writes on an open descriptor: a call cut short by a signal or a short
// count goes on where it stopped, so that callers see only the end of the file or an error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zorbix {

// How far a read or write got, and the errno that stopped it (0 when none did).
struct IoCount {
    size_t done = 0;
    int error = 0;
};

// Fills `buffer` unless the file ends first; at `offset` when it is not negative, else
// from the file position.
IoCount ReadFully(int fd, std::span<char> buffer, int64_t offset = -1);
// Writes all of `data`, at `offset` when it is not negative, else at the file position.
IoCount WriteFully(int fd, std::string_view data, int64_t offset = -1);

// The rest of a file from its position, and the errno that stopped the read (0 at its
// end). Stops once more than `limit` bytes are read: a caller can tell a file too large.
struct ReadRest {
    std::string data;
    int error = 0;
};
ReadRest ReadToEnd(int fd, size_t limit = SIZE_MAX);

} // namespace zorbix
