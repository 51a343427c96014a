#include "formats/narrow_glyph.h"

#include <string>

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

} // namespace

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
