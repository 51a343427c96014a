// Texts as the PC keeps them: blanks (code 32 only) stripped or padded, lines wrapped at
// blanks, and the UTF-8 that comes from outside read one character at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbix {

// Without leading and trailing blanks (code 32 only: 255 and tabs stay).
std::string Stripped(std::string_view text);
// Without trailing blanks.
std::string TrimEnd(std::string_view text);
// `text` blank-padded or cut to 80 characters: one design line or one screen-file record.
std::string DesignLineOf(std::string_view text);

// Lines joined with CR LF after each, as DOS text files end them.
std::string CrlfText(const std::vector<std::string>& text_lines);

// `text` in lines of at most `width` characters, each broken before the last blank at or
// before column `width` (at `width` where there is none past the first character); the
// blanks that would start the next line are dropped. At most `max_lines` lines.
std::vector<std::string> WordWrap(std::string_view text, size_t width, size_t max_lines);

// The length of the UTF-8 sequence that `lead` starts: 1 to 4, or 0 for a byte that starts
// none (a continuation byte, or 0xF8 and above).
int Utf8SequenceLength(uint8_t lead);
struct Utf8Char {
    char32_t code_point = 0;
    size_t length = 0; // bytes taken
};
// The character at `at`; none where the bytes there are not well-formed UTF-8 (cut short,
// a bad continuation, an overlong form, a surrogate or beyond U+10FFFF).
std::optional<Utf8Char> DecodeUtf8(std::string_view text, size_t at);
std::string EncodeUtf8(char32_t code_point);

} // namespace zorbix
