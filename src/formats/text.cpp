/*
 * Holds the text helpers that the design and file code builds on: trimming and padding by code 32,
 * joining and wrapping lines, and converting between UTF-8 and code points. The functions keep no
 * state and return new values. DecodeUtf8 takes its length from Utf8SequenceLength and reports the
 * bytes used, so a caller steps through a text by adding that length.
 */
#include "formats/text.h"

#include "formats/layout.h"

namespace zorbix {

std::string Stripped(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return "";
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string TrimEnd(std::string_view text)
{
    return std::string(text.substr(0, text.find_last_not_of(' ') + 1)); // npos + 1 is 0
}

std::string DesignLineOf(std::string_view text)
{
    std::string line(text.substr(0, kDesignCols));
    line.resize(kDesignCols, ' ');
    return line;
}

std::string CrlfText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::vector<std::string> WordWrap(std::string_view text, size_t width, size_t max_lines)
{
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (!rest.empty() && lines.size() < max_lines) {
        size_t cut = rest.size();
        // A blank at index `width` still counts, since the line then has exactly `width`
        // characters: "abc def" at width 3 gives "abc" and "def". A blank at index 0 is no use, as
        // it would make an empty line.
        if (cut > width) {
            cut = rest.rfind(' ', width);
            if (cut == std::string_view::npos || cut == 0)
                cut = width;
        }
        lines.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(cut);
        const size_t next = rest.find_first_not_of(' ');
        rest.remove_prefix(next == std::string_view::npos ? rest.size() : next);
    }
    return lines;
}

// The count of leading 1 bits gives the length. Leads such as 0xC0 or 0xF7 pass here and are
// refused by DecodeUtf8 once the value is known.
int Utf8SequenceLength(uint8_t lead)
{
    return lead < 0x80         ? 1
           : (lead >> 5) == 6  ? 2
           : (lead >> 4) == 14 ? 3
           : (lead >> 3) == 30 ? 4
                               : 0;
}

std::optional<Utf8Char> DecodeUtf8(std::string_view text, size_t at)
{
    if (at >= text.size())
        return std::nullopt;
    const auto lead = static_cast<uint8_t>(text[at]);
    const int length = Utf8SequenceLength(lead);
    if (length == 0 || text.size() - at < static_cast<size_t>(length))
        return std::nullopt;
    // The mask keeps the lead's payload bits: 5, 4 or 3 of them for lengths 2, 3 and 4. For C3 A9,
    // 0xC3 gives 3, and 3 * 64 + 0x29 is U+00E9.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<uint8_t>(text[at + static_cast<size_t>(k)]);
        if ((next >> 6) != 2)
            return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    // Each character has one form: a longer one could sneak a "/" past a check.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 AF decodes to 0x2F, below the 0x80 that two bytes must reach, so it is refused.
    if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    return Utf8Char{cp, static_cast<size_t>(length)};
}

// Does not check `cp`: a surrogate or a value past U+10FFFF would come out as malformed bytes.
// What DecodeUtf8 returns is within range.
std::string EncodeUtf8(char32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace zorbix
