#include "video/term_caps.h"

#include <climits>
#include <cwchar>

#include "formats/cp437.h"
#include "formats/narrow_glyph.h"

namespace zorbix {
namespace {

// The single-line box pieces of the line-drawing set, as Unicode shows them.
char32_t SingleLineOf(char letter)
{
    switch (letter) {
    case 'q': return U'\u2500';
    case 'x': return U'\u2502';
    case 'l': return U'\u250c';
    case 'k': return U'\u2510';
    case 'm': return U'\u2514';
    case 'j': return U'\u2518';
    case 't': return U'\u251c';
    case 'u': return U'\u2524';
    case 'w': return U'\u252c';
    case 'v': return U'\u2534';
    case 'n': return U'\u253c';
    default: return 0;
    }
}

// What the terminal sends for each letter of the line-drawing set; 0 where its entry does
// not list the letter, whose glyph the terminal may then not have (xterm shows a '0' for the
// block).
std::array<char, 128> AcsMap(const std::string& acsc)
{
    std::array<char, 128> map{};
    // Letter and character alternate: "qqxx" maps q to q and x to x. An odd last character is
    // dropped, and a repeated letter keeps its last pair.
    for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const auto letter = static_cast<unsigned char>(acsc[i]);
        if (letter < map.size())
            map[letter] = acsc[i + 1];
    }
    return map;
}

Glyph Letter(char ch, bool acs) { return {static_cast<unsigned char>(ch), acs, std::string(1, ch)}; }

} // namespace

std::array<bool, 128> AcsListed(const std::string& acsc)
{
    std::array<bool, 128> listed{};
    const std::array<char, 128> map = AcsMap(acsc);
    for (size_t i = 0; i < map.size(); ++i)
        listed[i] = map[i] != 0;
    return listed;
}

std::array<Glyph, 256> MakeGlyphs(const std::string& acsc, bool switches, bool utf8,
                                  bool line_set_utf8)
{
    const std::array<char, 128> map = AcsMap(acsc);
    std::array<Glyph, 256> glyphs{};
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<uint8_t>(code);
        const char32_t u = Cp437ToUnicode(c);
        Glyph& g = glyphs[static_cast<size_t>(code)];
        const NarrowGlyph narrow = NarrowGlyphOf(c);
        const char drawn = switches ? map[static_cast<unsigned char>(narrow.acs)] : 0;
        if (utf8) {
            // Only where the letter draws exactly this character and the terminal takes it
            // unchanged: for U+2500 the one byte 'q' then replaces three.
            if (line_set_utf8 && SingleLineOf(narrow.acs) == u && drawn == narrow.acs)
                g = Letter(narrow.acs, true);
            else
                g = {u, false, Cp437ToUtf8(c)};
            continue;
        }
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        const size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(u), &state);
        // ASCII passes without the width test, as wcwidth gives -1 for control characters.
        // Anything else must both encode in the locale and fill exactly one column, or the cells
        // after it would shift.
        if (u < 0x80 || (n != static_cast<size_t>(-1) && wcwidth(static_cast<wchar_t>(u)) == 1))
            g = {u, false, n == static_cast<size_t>(-1) ? std::string("?") : std::string(bytes, n)};
        else if (narrow.acs != 0 && drawn != 0)
            g = Letter(drawn, true);
        else
            g = Letter(narrow.stand_in, false);
    }
    return glyphs;
}

} // namespace zorbix
