// Upper case as DOS names and typed answers have it: the ASCII letters only, so that the PC
// characters above 127 stay what they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/text.h"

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
// which a terminal would take for control sequences, as \xNN. A UTF-8 character stays
// whole (its continuation bytes are no controls), but for the C1 controls U+0080-U+009F.
inline std::string TerminalSafe(std::string_view text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string shown;
    for (size_t at = 0; at < text.size();) {
        const std::optional<Utf8Char> ch = DecodeUtf8(text, at);
        if (ch && ch->length > 1 && ch->code_point >= 0xA0) {
            shown += text.substr(at, ch->length);
            at += ch->length;
            continue;
        }
        const auto code = static_cast<uint8_t>(text[at++]);
        if ((code < 32 && code != '\n') || code == 127 || (code >= 128 && code <= 159)) {
            shown += "\\x";
            shown += kDigits[code >> 4];
            shown += kDigits[code & 15];
        } else {
            shown += static_cast<char>(code);
        }
    }
    return shown;
}

} // namespace zorbix
