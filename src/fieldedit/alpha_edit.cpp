#include "fieldedit/alpha_edit.h"

#include <algorithm>
#include <array>
#include <optional>

#include "fieldedit/edit_format.h"
#include "ui/box.h"
#include "ui/msg_box.h"
#include "ui/msg_line.h"
#include "video/cells.h"

namespace zorbix {
namespace {

uint8_t Upper(uint8_t ch) { return ch >= 'a' && ch <= 'z' ? static_cast<uint8_t>(ch - 32) : ch; }
uint8_t Lower(uint8_t ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<uint8_t>(ch + 32) : ch; }

// Whether `code` may be typed (or, for Backspace, act) at a place of format character `f`.
bool Allowed(char f, uint8_t code)
{
    if (f >= '0' && f <= '9')
        return code <= static_cast<uint8_t>(f);
    const uint8_t up = Upper(code);
    switch (f) {
    case '@': return (up >= 'A' && up <= 'Z') || code == ' ' || code == kBackspace.code;
    case '*': return up == 'Y' || up == 'N' || code == ' ';
    case '|': return up == 'M' || up == 'F' || code == ' ';
    case '#': return true;
    default: // "~", and a literal in a format that has nothing else
        return false;
    }
}

// The display with every literal place (and `drop`, when given) marked for removal.
std::string MarkLiterals(std::string display, const std::string& format, int drop = 0)
{
    for (size_t i = 0; i < format.size() && i < display.size(); ++i)
        if (!IsInputPosition(format[i]) || static_cast<int>(i) + 1 == drop)
            display[i] = static_cast<char>(kMark);
    return display;
}

// Removes the input character at `place`; the ones after it move up and the last input
// position becomes blank.
std::string DeleteAt(const std::string& display, const std::string& format, int place)
{
    return ApplyFormat(StripChar(MarkLiterals(display, format, place), kMark), format);
}

std::string InputCharacters(const std::string& display, const std::string& format)
{
    std::string text;
    for (size_t i = 0; i < format.size() && i < display.size(); ++i)
        if (IsInputPosition(format[i]) && static_cast<uint8_t>(display[i]) != kMark)
            text += display[i];
    trim(text);
    return text;
}

void AlphaHelp(Console& console)
{
    SavedRegion whole_screen(console.screen, 1, 1, kScreenRows, kScreenCols);
    const auto padded = [](std::string text) {
        text.resize(49, ' ');
        return text + static_cast<char>(kMark);
    };
    std::array<std::string, 10> lines = {
        "",
        "- ALPHANUMERIC EDIT HELP -",
        "",
        padded("ESC    - restores edit field."),
        padded("ENTER  - accepts entry and exits Edit."),
        padded("CTRL E - erases edit field."),
        padded("DELETE, INSERT, and BACKSPACE function normal."),
        "ANY non edit key erases field if first time entry.",
        "",
        "Press any key to continue",
    };
    MsgBox(console, lines, 9, 1, 15, 4, 15, 4);
}

} // namespace

std::string AlphaEdit(Console& console, int saveFlag, int fg, int bg, std::string& value,
                      const std::string& format, int caseMode, int& Exk, int upExit, int pgUpExit,
                      int downExit, int pgDnExit, int enterExit, int tabExit, int escExit,
                      int f10Exit)
{
    Screen& screen = console.screen;
    const int row = screen.cursor.row;
    const int col = screen.cursor.col;
    const int n = static_cast<int>(format.size());
    const auto literal = [&](int place) {
        return !IsInputPosition(format[static_cast<size_t>(place - 1)]);
    };
    const bool hidden_cursor = format.find('~') != std::string::npos;
    std::optional<SavedRegion> under_field;
    if (saveFlag == 1)
        under_field.emplace(screen, row, col, row, col + n);

    std::string start = value;
    start.resize(static_cast<size_t>(n), ' ');
    value = ApplyFormat(start, format);
    const std::string saved = value;
    int place = 1;
    bool insert = false;
    bool first_key = true;
    Exk = 0;
    pnc(screen, value, row, col, fg, bg);

    while (Exk == 0) {
        // The cursor never rests on a literal; past the end it comes back to the last input.
        while (place <= n && literal(place))
            ++place;
        if (place > n) {
            place = n;
            while (place >= 1 && literal(place))
                --place;
        }
        place = std::clamp(place, 1, std::max(n, 1));

        pnc(screen, value, row, col, fg, bg);
        console.Locate(row, col + place - 1);
        if (insert)
            console.CursorShape(0, 15);
        else
            console.CursorShape(7, 7);
        console.ShowCursor(!hidden_cursor);
        const Key key = console.ReadKey();
        console.ShowCursor(false);

        if (key.length == 1) {
            const uint8_t code = key.code;
            if (code == kEnter.code && enterExit == 1) {
                Exk = kExitEnter;
            } else if (code == kTab.code && tabExit == 1) {
                Exk = kExitTab;
            } else if (code == kCtrlE.code) {
                value = ApplyFormat("", format);
                place = 1;
            } else if (code == kEsc.code) {
                value = saved;
                place = 1;
                if (escExit == 1)
                    Exk = kExitEsc;
            } else if (n > 0 && Allowed(format[static_cast<size_t>(place - 1)], code)) {
                if (code >= 32 && code <= 126) {
                    uint8_t ch = code;
                    if (caseMode == 1)
                        ch = Upper(ch);
                    else if (caseMode == 2)
                        ch = Lower(ch);
                    if (!insert) {
                        if (first_key) // a character as the first key starts a new value
                            value = ApplyFormat(static_cast<char>(ch) +
                                                    std::string(static_cast<size_t>(n - 1), ' '),
                                                format);
                        else
                            value[static_cast<size_t>(place - 1)] = static_cast<char>(ch);
                        ++place;
                    } else if (place < n) {
                        const std::string marked = MarkLiterals(value, format);
                        std::string head = marked.substr(0, static_cast<size_t>(place - 1));
                        std::string tail = marked.substr(static_cast<size_t>(place - 1));
                        head.erase(0, std::min(head.find_first_not_of(' '), head.size()));
                        const size_t last = tail.find_last_not_of(' ');
                        tail.erase(last == std::string::npos ? 0 : last + 1);
                        std::string text = head + static_cast<char>(ch) + tail;
                        text.resize(std::min(text.size(), static_cast<size_t>(n)));
                        value = ApplyFormat(StripChar(text, kMark), format);
                        ++place;
                    } else {
                        console.Beep(); // nothing can be pushed past the last place
                    }
                } else if ((code == kBackspace.code || code == kCtrlBackspace.code) && place > 1) {
                    const int old_place = place;
                    --place;
                    while (place > 1 && literal(place))
                        --place;
                    if (!literal(place) && place < old_place)
                        value = DeleteAt(value, format, place);
                }
            }
        } else if (key == kLeft) {
            if (place > 1) {
                --place;
                while (place > 1 && literal(place))
                    --place;
            }
        } else if (key == kRight) {
            ++place;
        } else if (key == kHome) {
            place = 1;
        } else if (key == kEnd) {
            place = n;
        } else if (key == kIns) {
            insert = !insert;
        } else if (key == kDel) {
            if (n > 0 && !literal(place))
                value = DeleteAt(value, format, place);
        } else if (key == kF1) {
            AlphaHelp(console);
        } else if (key == kF10) {
            if (f10Exit == 1)
                Exk = kExitF10;
        } else if (const int exit_code = ScrollExit(key, upExit, pgUpExit, downExit, pgDnExit)) {
            Exk = exit_code;
        }
        first_key = false;
    }

    console.Locate(row, col);
    console.ShowCursor(false);
    pnc(screen, value, row, col, bg, fg);
    const std::string result = InputCharacters(value, format);
    if (under_field)
        under_field.reset();
    return result;
}

} // namespace zorbix
