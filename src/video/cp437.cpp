/*
 * Translates screen bytes to Unicode and UTF-8, typed characters back to bytes, and bytes to
 * line-drawing letters or ASCII look-alikes for terminals without Unicode. One table of 256 code
 * points is the source for both directions; the reverse table is built from it at compile time and
 * searched by halves. The narrow glyphs come from separate tables indexed by code ranges, so those
 * ranges and the table lengths must change together.
 */
#include "video/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zorbix {
namespace {

// Code page 437 as the PC shows it: 1-31 and 127 are glyphs, 0 and 255 show as blanks.
constexpr std::array<char32_t, 256> kToUnicode = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x0020,
};

// Unicode to CP437 for typed characters, sorted by code point. Control codes (1-31, 127)
// come from control keys, never from typed glyphs, so that a typed club is not Ctrl-E.
constexpr auto kFromUnicode = [] {
    // Codes 32-255 are 224 entries, less 127 makes 223, which is 256 - 33. The size must match
    // exactly: a spare entry would stay zero and make U+0000 look like a known character.
    std::array<std::pair<char32_t, uint8_t>, 256 - 33> table{};
    size_t n = 0;
    for (int code = 32; code <= 255; ++code) {
        if (code == 127)
            continue;
        char32_t cp = kToUnicode[code];
        // The main table shows 255 as a plain space. Taken over as it is, U+0020 would be listed
        // twice and a typed U+00A0 would not be found.
        if (code == 255)
            cp = 0x00A0; // no-break space, CP437's own 255
        table[n++] = {cp, static_cast<uint8_t>(code)};
    }
    // The binary search in UnicodeToCp437 depends on this order.
    std::sort(table.begin(), table.end());
    return table;
}();

} // namespace

// 0, 32 and 255 all give U+0020, so going there and back does not always return the same code.
char32_t Cp437ToUnicode(uint8_t code) { return kToUnicode[code]; }

std::optional<uint8_t> UnicodeToCp437(char32_t cp)
{
    // Pairs compare by code point first, and 0 is below every code in the table, so the search
    // lands on the entry for cp if there is one. U+00E9 finds code 130.
    const auto it = std::lower_bound(kFromUnicode.begin(), kFromUnicode.end(),
                                     std::pair<char32_t, uint8_t>{cp, 0});
    // The search returns the next higher entry when cp is absent, hence the second test. U+2663,
    // the glyph of code 5, ends here.
    if (it == kFromUnicode.end() || it->first != cp)
        return std::nullopt;
    return it->second;
}

// Encodes the code point in one to three bytes; the table has nothing above U+FFFF, so a fourth is
// not needed. Since it holds no control characters either, screen bytes such as 27 come out as
// visible glyphs and cannot start a terminal sequence.
std::string Cp437ToUtf8(uint8_t code)
{
    const char32_t cp = kToUnicode[code];
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Two bytes, with 5 and 6 bits of the code point: U+00E9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Three bytes, with 4, 6 and 6 bits: code 196 is U+2500 and becomes E2 94 80.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

namespace {

// Box-drawing characters 179-218 by the arms they have: up, down, left, right.
constexpr const char* kBoxArms[40] = {
    "ud",   "udl",  "udl",  "udl", "dl",  "dl",  "udl", "ud",  "dl",  "ul",  //
    "ul",   "ul",   "dl",   "ur",  "ulr", "dlr", "udr", "lr",  "udlr", "udr", //
    "udr",  "ur",   "dr",   "ulr", "dlr", "udr", "lr",  "udlr", "ulr", "ulr", //
    "dlr",  "dlr",  "ur",   "ur",  "dr",  "dr",  "udlr", "udlr", "ul", "dr",  //
};

// Finds the line-drawing letter for a set of arms. The strings are compared whole, so both tables
// must name the arms in the same order: up, down, left, right.
char LineLetter(const std::string& arms)
{
    struct Shape {
        const char* arms;
        char acs;
        char stand_in;
    };
    static constexpr Shape kShapes[] = {
        {"ud", 'x', '|'},  {"lr", 'q', '-'},  {"dr", 'l', '+'},  {"dl", 'k', '+'},
        {"ur", 'm', '+'},  {"ul", 'j', '+'},  {"udr", 't', '+'}, {"udl", 'u', '+'},
        {"dlr", 'w', '+'}, {"ulr", 'v', '+'}, {"udlr", 'n', '+'},
    };
    for (const Shape& s : kShapes)
        if (arms == s.arms)
            return s.acs;
    return 0;
}

// ASCII look-alikes of 1-31, 128-175 and 224-254, for terminals without a glyph for them.
constexpr char kLowStandIns[] = " oo******o*mfdd*><|!PS_|^v><L-^v";
constexpr char kMiddleStandIns[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>";
constexpr char kHighStandIns[] = "aBGpSsutFTOd8fen=+><()/=o..Vn2#";
// The sizes include the closing zero: 32 look-alikes for 0-31, 48 for 128-175 and 31 for 224-254.
// One character too few would shift all that follow it.
static_assert(sizeof kLowStandIns == 33 && sizeof kMiddleStandIns == 49 &&
              sizeof kHighStandIns == 32);

} // namespace

NarrowGlyph NarrowGlyphOf(uint8_t code)
{
    NarrowGlyph g;
    if (code >= 32 && code <= 126) {
        g.stand_in = static_cast<char>(code);
    } else if (code == 0 || code == 255) {
        // Tested before the range below 32, so the first entry of the low table only keeps the
        // index equal to the code.
        g.stand_in = ' ';
    } else if (code < 32) {
        g.stand_in = kLowStandIns[code];
    } else if (code == 127) {
        g.stand_in = '^';
    } else if (code < 176) {
        g.stand_in = kMiddleStandIns[code - 128];
    } else if (code < 179) {
        g.acs = 'a';
        g.stand_in = '#';
    } else if (code < 219) {
        const std::string arms = kBoxArms[code - 179];
        g.acs = LineLetter(arms);
        g.stand_in = arms == "ud" ? '|' : arms == "lr" ? '-' : '+';
    } else if (code < 224) {
        g.acs = '0';
        g.stand_in = '#';
    } else {
        g.stand_in = kHighStandIns[code - 224];
    }
    // The few others that the line-drawing set has.
    switch (code) {
    case 4: g.acs = '`'; break;             // diamond
    case 7: case 249: case 250: g.acs = '~'; break; // bullet
    case 16: case 26: g.acs = '+'; break;   // right
    case 17: case 27: g.acs = ','; break;   // left
    case 24: case 30: g.acs = '-'; break;   // up
    case 25: case 31: g.acs = '.'; break;   // down
    case 156: g.acs = '}'; break;           // pound
    case 227: g.acs = '{'; break;           // pi
    case 241: g.acs = 'g'; break;           // plus-minus
    case 242: g.acs = 'z'; break;           // greater or equal
    case 243: g.acs = 'y'; break;           // less or equal
    case 248: g.acs = 'f'; break;           // degree
    default: break;
    }
    return g;
}

} // namespace zorbix
