// Upper case as DOS names and typed answers have it: the ASCII letters only, so that the PC
// characters above 127 stay what they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorbix {

inline char AsciiUpper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch; }

inline uint8_t AsciiUpper(uint8_t ch)
{
    return ch >= 'a' && ch <= 'z' ? static_cast<uint8_t>(ch - 32) : ch;
}

inline std::string AsciiUpper(std::string text)
{
    for (char& ch : text)
        ch = AsciiUpper(ch);
    return text;
}

// `text` as it may go to a terminal: bytes below 32 (but the line ends), 127 and 128-159,
// which a terminal would take for control sequences, as \xNN.
inline std::string TerminalSafe(std::string_view text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string shown;
    for (const char ch : text) {
        const auto code = static_cast<uint8_t>(ch);
        if ((code < 32 && ch != '\n') || code == 127 || (code >= 128 && code <= 159)) {
            shown += "\\x";
            shown += kDigits[code >> 4];
            shown += kDigits[code & 15];
        } else {
            shown += ch;
        }
    }
    return shown;
}

} // namespace zorbix
