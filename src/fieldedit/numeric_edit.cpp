#include "fieldedit/numeric_edit.h"

#include <algorithm>
#include <array>

#include "fieldedit/edit_format.h"
#include "fieldedit/field_frame.h"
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
    const std::string mark_line = std::string(" ") + static_cast<char>(kMark);
    const std::array<std::string, 9> lines = {
        "- NUMERIC EDIT HELP -",
        mark_line,
        HelpLine("ESC    - restores edit field.", 52),
        HelpLine("ENTER  - accepts entry and exits Edit.", 52),
        HelpLine("CTRL E - erases edit field.", 52),
        HelpLine("DELETE - deletes char under cursor and shifts right.", 52),
        HelpLine("ANY non edit key erases field if first time entry.", 52),
        mark_line,
        "Press any key to continue",
    };
    FieldHelpBox(console, lines);
}

// One edit in progress: the display string and the count of digits taken.
class NumericField {
  public:
    NumericField(std::string& value, const std::string& format)
        : value_(value), format_(format), n_(static_cast<int>(format.size()))
    {
        const DecimalWidth widths = DecimalWidths(format);
        const int before = widths.before;
        after_ = widths.after;
        zeros_ = std::string(static_cast<size_t>(after_), '0');
        value = AlignStart(value, format, before, after_);
        saved_ = value;
    }

    // Handles one key; returns the exit code it ends the edit with, or 0.
    FieldExit Handle(Console& console, Key key, const ExitKeys& exits)
    {
        FieldExit exit_code = FieldExit::None;
        if (key.length == 1) {
            exit_code = CharacterKey(key.code, exits);
        } else if (key == kDel) {
            std::string digits = TakeDigits(value_, format_);
            if (after_ > 0 && digits.size() <= static_cast<size_t>(after_))
                digits.insert(0, "0");
            if (!digits.empty())
                digits.pop_back(); // the number shifts right
            value_ = LayDigits(digits, format_);
            --k_;
        } else if (key == kF1 && exits.f1) {
            exit_code = FieldExit::F1;
        } else if (key == kF1) {
            NumericHelp(console);
        } else {
            exit_code = ScrollExit(key, exits);
        }
        first_key_ = false;
        return exit_code;
    }

    void ClampCount() { k_ = std::clamp(k_, 1, std::max(n_, 1)); }
    std::string Result() const { return NumberResult(value_, format_, after_); }

  private:
    FieldExit CharacterKey(uint8_t code, const ExitKeys& exits)
    {
        if (code == kEnter.code) {
            if (exits.enter)
                return FieldExit::Enter;
        } else if (code == kTab.code) {
            if (exits.tab)
                return FieldExit::Tab;
        } else if (code == kEsc.code) {
            value_ = saved_;
            k_ = 1;
            if (exits.esc)
                return FieldExit::Esc;
        } else if (code == kCtrlE.code) {
            value_ = LayDigits(zeros_, format_);
        } else if (code == '-') {
            value_ = LayDigits("-" + zeros_, format_);
        } else if (code >= '0' && code <= '9') {
            TypeDigit(static_cast<char>(code));
        }
        // Backspace, "." and letters do nothing.
        return FieldExit::None;
    }

    void TypeDigit(char digit)
    {
        const char cap = k_ <= n_ ? format_[static_cast<size_t>(k_ - 1)] : '#';
        if (cap >= '0' && cap <= '9' && digit > cap)
            return; // a digit in the format caps the digit typed at that count
        std::string digits = TakeDigits(value_, format_);
        if (first_key_)
            digits = zeros_ + digit;
        else
            digits += digit;
        const size_t decimals = static_cast<size_t>(after_);
        // Leading zeros give way to the digits pushed in from the right.
        if (after_ > 0 && digits.size() >= decimals && digits[0] == '0')
            digits.erase(0, 1);
        if (after_ > 0 && digits[0] == '-' && digits.size() > decimals + 1 && digits[1] == '0')
            digits.erase(1, 1);
        value_ = LayDigits(digits, format_);
        ++k_;
    }

    std::string& value_;
    const std::string& format_;
    const int n_;
    int after_ = 0;
    std::string zeros_;
    std::string saved_; // the aligned starting value, as Esc puts it back
    int k_ = 1;         // digits taken
    bool first_key_ = true;
};

} // namespace

FieldEntry NumericEdit(Console& console, const FieldLook& look, const std::string& value,
                       const std::string& format, const ExitKeys& exits)
{
    const int n = static_cast<int>(format.size());
    std::string shown = value;
    FieldFrame frame(console, look, n);
    NumericField field(shown, format);
    FieldExit exit = FieldExit::None;
    while (exit == FieldExit::None) {
        field.ClampCount();
        // Entry is always at the right end, under a thin cursor.
        const Key key = frame.Read(shown, n, false, true);
        exit = field.Handle(console, key, exits);
    }
    frame.Leave(shown);
    return {field.Result(), shown, exit};
}

} // namespace zorbix
