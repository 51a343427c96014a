/*
 * Builds the terminal sequence that carries text to the clipboard as Base64, and decides from the
 * terminal's ability and a setting whether to send it.
 */
#include "video/osc52.h"

#include <cstdint>
#include <cstring>

namespace zorbix {

std::string Base64(std::string_view bytes)
{
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // The exact length, padding included: 4 bytes give 6 / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Without the uint8_t casts, a signed char of 0x80 or more would spread its sign over the
        // other bytes.
        const uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16 |
                           static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8 |
                           static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    const size_t left = bytes.size() - i;
    // A lone "M" (0x4D) gives digits 19 and 16, then padding: "TQ==".
    if (left > 0) {
        uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
        if (left == 2)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += left == 2 ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Osc52Sequence(std::string_view utf8)
{
    return "\033]52;c;" + Base64(utf8) + "\a";
}

bool Osc52Wanted(bool terminal_has_ms, const char* setting)
{
    // An unset variable counts as yes; only exactly "0" refuses.
    return terminal_has_ms && (setting == nullptr || std::strcmp(setting, "0") != 0);
}

} // namespace zorbix
