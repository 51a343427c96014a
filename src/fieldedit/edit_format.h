// Edit formats: laying a raw value into a format and taking it apart again, and the exit
// codes the field editors report.
#pragma once

#include <cstdint>
#include <string>

#include "video/key.h"

namespace zorbix {

// How the user left a field; None while the field is being edited.
enum class FieldExit {
    None = 0,
    Up = 1,
    PgUp = 2,
    Down = 3,
    PgDn = 4,
    Enter = 5,
    Tab = 6,
    Esc = 7, // the field was put back to its starting value first
    F10 = 9,
    F1 = 10, // where the caller shows a help of its own
};

// Marks a place of a display string that is to disappear; it shows as a blank.
constexpr uint8_t kMark = 255;

// "~", "@", "0"-"9", "#", "*" and "|" are input positions; every other character of a
// format is a literal shown at its place.
constexpr bool IsInputPosition(char ch)
{
    return ch == '~' || ch == '@' || ch == '#' || ch == '*' || ch == '|' ||
           (ch >= '0' && ch <= '9');
}

// The display string of the raw `value` in `format`: literals at their places, the value's
// characters at the input positions in order, blanks where the value runs out.
std::string ApplyFormat(const std::string& value, const std::string& format);
// `text` without any occurrence of `ch`.
std::string StripChar(const std::string& text, uint8_t ch);
// Characters ahead of and behind the first "."; without one, the whole length and 0.
struct DecimalWidth {
    int before = 0, after = 0;
};
DecimalWidth DecimalWidths(const std::string& text);
// The keys that may end a field edit; without its flag an exit key is an ordinary key.
struct ExitKeys {
    bool up = false, pg_up = false, down = false, pg_dn = false;
    bool enter = false, tab = false, esc = false;
    bool f10 = false; // AlphaEdit only
    bool f1 = false;  // the caller's help instead of the editor's
};

// What a field editor hands back: the entry's text, the field as it was left on the screen
// (its display string) and the key that ended the edit.
struct FieldEntry {
    std::string text;
    std::string shown;
    FieldExit exit = FieldExit::None;
};

// The exit of Up, PgUp, Down or PgDn when its flag is set; None for any other key.
FieldExit ScrollExit(Key key, const ExitKeys& exits);

} // namespace zorbix
