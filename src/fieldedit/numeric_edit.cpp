#include "fieldedit/numeric_edit.h"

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

// In a numeric format "." is the only literal; every other character is a digit place.
int DigitPlaces(const std::string& format)
{
    return static_cast<int>(
        std::count_if(format.begin(), format.end(), [](char ch) { return ch != '.'; }));
}

// Lays the digit string right-aligned into the digit places; what does not fit at its end
// is lost, so a full field takes no more digits.
std::string LayDigits(const std::string& digits, const std::string& format)
{
    std::string padded = digits;
    const size_t places = static_cast<size_t>(DigitPlaces(format));
    if (padded.size() < places)
        padded.insert(0, places - padded.size(), ' ');
    std::string display(format.size(), ' ');
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '.')
            display[i] = '.';
        else if (next < padded.size())
            display[i] = padded[next++];
    }
    return display;
}

// The number without its point, as the display shows it.
std::string TakeDigits(const std::string& display, const std::string& format)
{
    std::string digits;
    for (size_t i = 0; i < format.size() && i < display.size(); ++i)
        if (format[i] != '.' && static_cast<uint8_t>(display[i]) != kMark)
            digits += display[i];
    trim(digits);
    return digits;
}

// The starting value lined up on the format's point: decimals cut (not rounded) or filled
// with zeros, the whole part right-aligned and cut from the left.
std::string AlignStart(std::string value, const std::string& format, int before, int after)
{
    trim(value);
    const size_t point = value.find('.');
    std::string whole = value.substr(0, point);
    const bool has_point = format.find('.') != std::string::npos;
    const size_t whole_places =
        static_cast<size_t>(has_point ? before : static_cast<int>(format.size()));
    if (whole.size() > whole_places)
        whole.erase(0, whole.size() - whole_places);
    else
        whole.insert(0, whole_places - whole.size(), ' ');
    if (!has_point)
        return LayDigits(whole, format);
    std::string fraction = point == std::string::npos ? "" : value.substr(point + 1);
    fraction.resize(static_cast<size_t>(after), '0');
    return LayDigits(whole + fraction, format);
}

// The returned form: "5.37", ".00", "-.05", "0.5".
std::string NumberResult(const std::string& display, const std::string& format, int after)
{
    if (format.find('.') == std::string::npos) {
        std::string text = display;
        trim(text);
        return text;
    }
    std::string digits = TakeDigits(display, format);
    const size_t decimals = static_cast<size_t>(after);
    if (!digits.empty() && digits[0] == '-' && digits.size() - 1 <= decimals)
        digits.insert(1, decimals + 1 - digits.size(), '0');
    if (digits.size() < 2)
        digits.insert(0, "0");
    if (digits.size() < decimals) // cannot come from the display; keeps the split in range
        digits.insert(0, decimals - digits.size(), '0');
    const size_t split = digits.size() - decimals;
    std::string result = digits.substr(0, split) + "." + digits.substr(split);
    trim(result);
    return result;
}

void NumericHelp(Console& console)
{
    SavedRegion whole_screen(console.screen, 1, 1, kScreenRows, kScreenCols);
    const auto padded = [](std::string text) {
        text.resize(52, ' ');
        return text + static_cast<char>(kMark);
    };
    const std::string mark_line = std::string(" ") + static_cast<char>(kMark);
    std::array<std::string, 10> lines = {
        "",
        "- NUMERIC EDIT HELP -",
        mark_line,
        padded("ESC    - restores edit field."),
        padded("ENTER  - accepts entry and exits Edit."),
        padded("CTRL E - erases edit field."),
        padded("DELETE - deletes char under cursor and shifts right."),
        padded("ANY non edit key erases field if first time entry."),
        mark_line,
        "Press any key to continue",
    };
    MsgBox(console, lines, 9, 1, 15, 4, 15, 4);
}

} // namespace

std::string NumericEdit(Console& console, int saveFlag, int fg, int bg, std::string& value,
                        const std::string& format, int& Exk, int upExit, int pgUpExit, int downExit,
                        int pgDnExit, int enterExit, int tabExit, int escExit)
{
    Screen& screen = console.screen;
    const int row = screen.cursor.row;
    const int col = screen.cursor.col;
    const int n = static_cast<int>(format.size());
    std::optional<SavedRegion> under_field;
    if (saveFlag == 1)
        under_field.emplace(screen, row, col, row, col + n);
    int before = 0, after = 0;
    DecimalWidths(format, before, after);
    const std::string zeros(static_cast<size_t>(after), '0');

    value = AlignStart(value, format, before, after);
    const std::string saved = value;
    int k = 1; // digits taken; a digit in the format caps the digit typed at that count
    bool first_key = true;
    Exk = 0;
    pnc(screen, value, row, col, fg, bg);

    while (Exk == 0) {
        k = std::clamp(k, 1, std::max(n, 1));
        pnc(screen, value, row, col, fg, bg);
        console.Locate(row, col + n - 1); // entry is always at the right end
        console.CursorShape(7, 7);
        console.ShowCursor(true);
        const Key key = console.ReadKey();
        console.ShowCursor(false);

        if (key.length == 1) {
            const uint8_t code = key.code;
            if (code == kEnter.code) {
                if (enterExit == 1)
                    Exk = kExitEnter;
            } else if (code == kTab.code) {
                if (tabExit == 1)
                    Exk = kExitTab;
            } else if (code == kEsc.code) {
                value = saved;
                k = 1;
                if (escExit == 1)
                    Exk = kExitEsc;
            } else if (code == kCtrlE.code) {
                value = LayDigits(zeros, format);
            } else if (code == '-') {
                value = LayDigits("-" + zeros, format);
            } else if (code >= '0' && code <= '9') {
                const char cap = k <= n ? format[static_cast<size_t>(k - 1)] : '#';
                const bool counts = !(cap >= '0' && cap <= '9' && code > cap);
                if (counts) {
                    std::string digits = TakeDigits(value, format);
                    if (first_key)
                        digits = zeros + static_cast<char>(code);
                    else
                        digits += static_cast<char>(code);
                    const size_t decimals = static_cast<size_t>(after);
                    // Leading zeros give way to the digits pushed in from the right.
                    if (after > 0 && digits.size() >= decimals && digits[0] == '0')
                        digits.erase(0, 1);
                    if (after > 0 && digits[0] == '-' && digits.size() > decimals + 1 &&
                        digits[1] == '0')
                        digits.erase(1, 1);
                    value = LayDigits(digits, format);
                    ++k;
                }
            }
            // Backspace, "." and letters do nothing.
        } else if (key == kDel) {
            std::string digits = TakeDigits(value, format);
            if (after > 0 && digits.size() <= static_cast<size_t>(after))
                digits.insert(0, "0");
            if (!digits.empty())
                digits.pop_back(); // the number shifts right
            value = LayDigits(digits, format);
            --k;
        } else if (key == kF1) {
            NumericHelp(console);
        } else if (const int exit_code = ScrollExit(key, upExit, pgUpExit, downExit, pgDnExit)) {
            Exk = exit_code;
        }
        first_key = false;
    }

    console.Locate(row, col);
    console.ShowCursor(false);
    pnc(screen, value, row, col, bg, fg);
    const std::string result = NumberResult(value, format, after);
    value = result;
    if (under_field)
        under_field.reset();
    return result;
}

} // namespace zorbix
