#include "formats/narrow_glyph.h"

#include <string>
#include <utility>

namespace zorbix {
namespace {

// Box-drawing characters 179-218 by the arms they have: up, down, left, right.
constexpr const char* kBoxArms[40] = {
    "ud",   "udl",  "udl",  "udl", "dl",  "dl",  "udl", "ud",  "dl",  "ul",  //
    "ul",   "ul",   "dl",   "ur",  "ulr", "dlr", "udr", "lr",  "udlr", "udr", //
    "udr",  "ur",   "dr",   "ulr", "dlr", "udr", "lr",  "udlr", "ulr", "ulr", //
    "dlr",  "dlr",  "ur",   "ur",  "dr",  "dr",  "udlr", "udlr", "ul", "dr",  //
};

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
static_assert(sizeof kLowStandIns == 33 && sizeof kMiddleStandIns == 49 &&
              sizeof kHighStandIns == 32);

// The arms of U+2500-U+257F, up 8, down 4, left 2, right 1, whatever their weight; 0 for
// the diagonals.
constexpr char kUnicodeBoxArms[] = "33CC33CC33CC555566669999AAAADDDD"
                                   "DDDDEEEEEEEE77777777BBBBBBBBFFFF"
                                   "FFFFFFFFFFFF33CC3C555666999AAADD"
                                   "DEEE777BBBFFF56A9000281428143C3C";
static_assert(sizeof kUnicodeBoxArms == 129);

// The PC's single-line box piece with the arms `mask`; a lone arm is a line of its way.
uint8_t SingleLineWithArms(int mask)
{
    if (mask == 8 || mask == 4)
        mask = 12;
    if (mask == 2 || mask == 1)
        mask = 3;
    std::string arms;
    for (const auto& [bit, letter] : {std::pair{8, 'u'}, {4, 'd'}, {2, 'l'}, {1, 'r'}})
        if (mask & bit)
            arms += letter;
    static constexpr uint8_t kSingleLines[] = {179, 180, 191, 192, 193, 194,
                                               195, 196, 197, 217, 218};
    for (const uint8_t code : kSingleLines)
        if (arms == kBoxArms[code - 179])
            return code;
    return '+';
}

// U+2580-U+259F: eighths as the half or the whole block nearest them, quadrants as the
// half they lie in, two opposite quadrants as the half shade.
constexpr uint8_t kBlockLookAlikes[32] = {
    223, 220, 220, 220, 220, 220, 219, 219, 219, 219, 219, 221, 221, 221, 221, 221, //
    222, 176, 177, 178, 223, 222, 220, 220, 223, 219, 177, 219, 219, 223, 177, 219, //
};

} // namespace

std::optional<uint8_t> LookAlikeCp437(char32_t cp)
{
    if ((cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x200B && cp <= 0x200F) ||
        (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF)
        return std::nullopt;
    if (cp >= 0x2500 && cp <= 0x257F) {
        switch (cp) {
        case 0x2571: return '/';
        case 0x2572: return '\\';
        case 0x2573: return 'X';
        default: break;
        }
        const char digit = kUnicodeBoxArms[cp - 0x2500];
        return SingleLineWithArms(digit <= '9' ? digit - '0' : digit - 'A' + 10);
    }
    if (cp >= 0x2580 && cp <= 0x259F)
        return kBlockLookAlikes[cp - 0x2580];
    if (cp >= 0xFF01 && cp <= 0xFF5E)
        return static_cast<uint8_t>(cp - 0xFEE0); // full-width ASCII
    if (cp == 0x3000)
        return ' '; // the ideographic space
    return static_cast<uint8_t>(NarrowGlyph{}.stand_in);
}

NarrowGlyph NarrowGlyphOf(uint8_t code)
{
    NarrowGlyph g;
    if (code >= 32 && code <= 126) {
        g.stand_in = static_cast<char>(code);
    } else if (code == 0 || code == 255) {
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
