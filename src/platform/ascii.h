// Upper case as DOS names and typed answers have it: the ASCII letters only, so that the PC
// characters above 127 stay what they are.
#pragma once

#include <cstdint>
#include <string>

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

} // namespace zorbix
