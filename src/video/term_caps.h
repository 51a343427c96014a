// What the terminal can do, as the output stage needs it: its capability strings, flags,
// size and tab stops, and what each character code shows as there. A value: read once from
// terminfo and the environment (read_term_caps.h), or written out by hand in a test.
#pragma once

#include <array>
#include <string>

namespace zorbix {

// What one character code shows as: the bytes to send, from the terminal's line-drawing set
// when `acs` (`ch` is then the set's letter).
struct Glyph {
    char32_t ch = U' ';
    bool acs = false;
    std::string bytes = " ";
    bool Blank() const { return !acs && ch == U' '; }
    bool operator==(const Glyph& other) const { return ch == other.ch && acs == other.acs; }
};

// The terminal's string capabilities, each named as in terminfo (kStringCaps): "" where the
// terminal has none, and without padding. `cud1` is "" where a line feed would also return the
// carriage; `ms` is "" where the clipboard is not to be used.
struct TermStrings {
    std::string cuf1, cub1, cud1, cr, home, ht, el, ed, clear;
    std::string smacs, rmacs, enacs, sgr0, bold, blink, rev, rmso, el1, acsc;
    // With parameters, in terminfo's notation (video/term_param.h expands them).
    std::string cup, hpa, vpa, cuf, cub, cuu, cud, ech, rep, setaf, setab;
    // The cursor: shown, hidden, its shape set (a DECSCUSR number) and given back.
    std::string cnorm, civis, ss, se;
    // The mouse's key (where there is one, the terminal reports the mouse), the clipboard
    // string, and the frame held back until whole: begun with 1, ended with 2.
    std::string kmous, ms, sync;
};

// A string capability's terminfo name and its place in TermStrings.
struct StringCap {
    const char* name;
    std::string TermStrings::*field;
};

// Every string of TermStrings, as ReadTermCaps reads them.
inline constexpr std::array<StringCap, 37> kStringCaps{{
    {"cuf1", &TermStrings::cuf1}, {"cub1", &TermStrings::cub1}, {"cud1", &TermStrings::cud1},
    {"cr", &TermStrings::cr}, {"home", &TermStrings::home}, {"ht", &TermStrings::ht},
    {"el", &TermStrings::el}, {"ed", &TermStrings::ed}, {"clear", &TermStrings::clear},
    {"smacs", &TermStrings::smacs}, {"rmacs", &TermStrings::rmacs}, {"enacs", &TermStrings::enacs},
    {"sgr0", &TermStrings::sgr0}, {"bold", &TermStrings::bold}, {"blink", &TermStrings::blink},
    {"rev", &TermStrings::rev}, {"rmso", &TermStrings::rmso}, {"el1", &TermStrings::el1},
    {"acsc", &TermStrings::acsc}, {"cup", &TermStrings::cup}, {"hpa", &TermStrings::hpa},
    {"vpa", &TermStrings::vpa}, {"cuf", &TermStrings::cuf}, {"cub", &TermStrings::cub},
    {"cuu", &TermStrings::cuu}, {"cud", &TermStrings::cud}, {"ech", &TermStrings::ech},
    {"rep", &TermStrings::rep}, {"setaf", &TermStrings::setaf}, {"setab", &TermStrings::setab},
    {"cnorm", &TermStrings::cnorm}, {"civis", &TermStrings::civis}, {"Ss", &TermStrings::ss},
    {"Se", &TermStrings::se}, {"kmous", &TermStrings::kmous}, {"Ms", &TermStrings::ms},
    {"Sync", &TermStrings::sync}
}};

struct TermCaps : TermStrings {
    int colours = 0;         // 0 without colours, else 8, 16, 256...
    bool bce = false;        // erased cells take the current background
    int tab_stops = 0;       // every so many columns, where a tab moves without writing; 0 none
    int width = 80, height = 25; // the terminal's size in cells
    std::array<bool, 128> acs_listed{}; // the letters the line-drawing set draws (acsc)
    std::array<Glyph, 256> glyphs{};

    bool HasColours() const { return colours >= 8 && !setaf.empty() && !setab.empty(); }
    bool ManyColours() const { return HasColours() && colours >= 16; }
    // Erased cells show the current background; without colours every blank has the
    // default one anyway.
    bool EraseOk() const { return bce || !HasColours(); }
    // The character-set switches (a designation or SO/SI) change letters, not the space,
    // capitals and digits.
    bool AsciiInAcs() const { return smacs == "\x1b(0" || smacs == "\x0e"; }
    // Erasing from the screen's start to the cursor, where the erases are ANSI's (an entry
    // names only the erase to the end).
    std::string EraseToStart() const
    {
        return ed == "\x1b[J" && el1 == "\x1b[1K" ? "\x1b[1J" : "";
    }
    // Reverse video switched off without a reset (the end of standout where that
    // is the end of reverse video); "" where only a reset ends it.
    std::string RevOff() const { return rev == "\x1b[7m" && rmso == "\x1b[27m" ? rmso : ""; }
};

// The line-drawing letters an entry's `acsc` lists (pairs of letter and character).
std::array<bool, 128> AcsListed(const std::string& acsc);

// What each code shows as in the current locale (`utf8` where its character set is Unicode),
// with the line-drawing set of `acsc` (used only where `switches`, the terminal switching to
// it). In UTF-8 the single-line box pieces go out through that set where `line_set_utf8` (a
// byte where UTF-8 takes three); elsewhere what the locale lacks shows as the set's glyph where
// `acsc` lists it, else as a readable ASCII stand-in.
std::array<Glyph, 256> MakeGlyphs(const std::string& acsc, bool switches, bool utf8,
                                  bool line_set_utf8);

} // namespace zorbix
