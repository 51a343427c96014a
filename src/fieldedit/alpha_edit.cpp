/*
 * Edits one line of text in place under a format of input positions and fixed literals. AlphaEdit
 * loops: SettlePlace moves the cursor onto an input position, the frame shows the field and reads
 * a key, and AlphaField::Handle changes the text or returns an exit code. The text being edited is
 * a display string with the literals in it, owned by AlphaEdit and changed by AlphaField through a
 * reference. Deleting and inserting mark the literals, strip the marks and lay the remaining
 * characters into the format again, so literals keep their places.
 */
#include "fieldedit/alpha_edit.h"

#include <algorithm>
#include <array>

#include "fieldedit/edit_format.h"
#include "fieldedit/field_frame.h"
#include "platform/ascii.h"
#include "ui/box.h"
#include "ui/msg_box.h"
#include "ui/msg_line.h"
#include "video/cells.h"

namespace zorbix {
namespace {

uint8_t Lower(uint8_t ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<uint8_t>(ch + 32) : ch; }

// Whether `code` may be typed (or, for Backspace, act) at a place of format character `f`.
bool Allowed(char f, uint8_t code)
{
    // The digit is an upper bound on the character code: under 5 the digits 0 to 5 pass, and so do
    // the codes below "0", among them the blank and Backspace.
    if (f >= '0' && f <= '9')
        return code <= static_cast<uint8_t>(f);
    const uint8_t up = AsciiUpper(code);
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
    // `drop` is 1-based, so its default of 0 matches no place.
    for (size_t i = 0; i < format.size() && i < display.size(); ++i)
        if (!IsInputPosition(format[i]) || static_cast<int>(i) + 1 == drop)
            display[i] = static_cast<char>(kMark);
    return display;
}

// Removes the input character at `place`; the ones after it move up and the last input
// position becomes blank.
std::string DeleteAt(const std::string& display, const std::string& format, int place)
{
    // With format "##-##" and "12-34", deleting place 2 marks it and the hyphen, leaves "134" and
    // gives "13-4 ".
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
    const std::array<std::string, 9> lines = {
        "- ALPHANUMERIC EDIT HELP -",
        "",
        HelpLine("ESC    - restores edit field.", 49),
        HelpLine("ENTER  - accepts entry and exits Edit.", 49),
        HelpLine("CTRL E - erases edit field.", 49),
        HelpLine("DELETE, INSERT, and BACKSPACE function normal.", 49),
        "ANY non edit key erases field if first time entry.",
        "",
        "Press any key to continue",
    };
    FieldHelpBox(console, lines);
}

// One edit in progress: the display string, the place of the cursor in it (1-based) and the
// modes the keys change.
class AlphaField {
  public:
    AlphaField(std::string& value, const std::string& format, CaseMode case_mode)
        : value_(value), format_(format), n_(static_cast<int>(format.size())), case_(case_mode)
    {
        // Cut or padded to the format's length, then laid into it; the caller's string becomes the
        // display string, and the copy for Esc is taken after that.
        std::string start = value;
        start.resize(static_cast<size_t>(n_), ' ');
        value = ApplyFormat(start, format);
        saved_ = value;
    }

    // The cursor never rests on a literal; past the end it comes back to the last input.
    void SettlePlace()
    {
        // In "(###)" place 1 moves on to 2, and place 6 comes back over the bracket to 4. A format
        // of literals alone runs down to 0, which the clamp raises to 1.
        while (place_ <= n_ && Literal(place_))
            ++place_;
        if (place_ > n_) {
            place_ = n_;
            while (place_ >= 1 && Literal(place_))
                --place_;
        }
        place_ = std::clamp(place_, 1, std::max(n_, 1));
    }

    // Handles one key; returns the exit code it ends the edit with, or 0.
    FieldExit Handle(Console& console, Key key, const ExitKeys& exits)
    {
        FieldExit exit_code = FieldExit::None;
        if (key.length == 1)
            exit_code = CharacterKey(console, key.code, exits);
        else if (key == kLeft)
            StepLeft();
        else if (key == kRight)
            ++place_;
        else if (key == kHome)
            place_ = 1;
        else if (key == kEnd)
            place_ = n_;
        else if (key == kIns)
            insert_ = !insert_;
        else if (key == kDel && n_ > 0 && !Literal(place_))
            value_ = DeleteAt(value_, format_, place_);
        else if (key == kF1 && exits.f1)
            exit_code = FieldExit::F1;
        else if (key == kF1)
            AlphaHelp(console);
        else if (key == kF10)
            exit_code = exits.f10 ? FieldExit::F10 : FieldExit::None;
        else
            exit_code = ScrollExit(key, exits);
        // Cleared by whatever key came, so moving the cursor first keeps the old value from being
        // replaced by the next character.
        first_key_ = false;
        return exit_code;
    }

    int Place() const { return place_; }
    bool Insert() const { return insert_; }

  private:
    bool Literal(int place) const
    {
        // Does no range check: `place` must lie between 1 and n_, which the callers test
        // beforehand.
        return !IsInputPosition(format_[static_cast<size_t>(place - 1)]);
    }

    void StepLeft()
    {
        if (place_ > 1) {
            --place_;
            // May stop on a literal at place 1; SettlePlace then moves right to the first input
            // position.
            while (place_ > 1 && Literal(place_))
                --place_;
        }
    }

    FieldExit CharacterKey(Console& console, uint8_t code, const ExitKeys& exits)
    {
        if (code == kEnter.code && exits.enter)
            return FieldExit::Enter;
        if (code == kTab.code && exits.tab)
            return FieldExit::Tab;
        if (code == kCtrlE.code) {
            value_ = ApplyFormat("", format_);
            place_ = 1;
        } else if (code == kEsc.code) {
            // The starting value returns even when Esc is not an exit key; then the edit goes on.
            value_ = saved_;
            place_ = 1;
            if (exits.esc)
                return FieldExit::Esc;
        } else if (n_ > 0 && Allowed(format_[static_cast<size_t>(place_ - 1)], code)) {
            // A "#" position admits any code, so this range keeps control codes out of the text.
            if (code >= 32 && code <= 126)
                Type(console, Cased(code));
            else if (code == kBackspace.code || code == kCtrlBackspace.code)
                RubOut();
        }
        return FieldExit::None;
    }

    uint8_t Cased(uint8_t ch) const
    {
        if (case_ == CaseMode::Upper)
            return AsciiUpper(ch);
        if (case_ == CaseMode::Lower)
            return Lower(ch);
        return ch;
    }

    void Type(Console& console, uint8_t ch)
    {
        if (!insert_) {
            // Insert mode cannot meet a first key, because the Ins that switched it on was one
            // already.
            if (first_key_) // a character as the first key starts a new value
                value_ = ApplyFormat(
                    static_cast<char>(ch) + std::string(static_cast<size_t>(n_ - 1), ' '), format_);
            else
                value_[static_cast<size_t>(place_ - 1)] = static_cast<char>(ch);
            ++place_;
        } else if (place_ < n_) {
            // With "##-##", "12-3 " and X typed at place 2, head is "1" and tail is "2", a mark
            // and "3"; joined and stripped they make "1X23", shown as "1X-23".
            const std::string marked = MarkLiterals(value_, format_);
            std::string head = marked.substr(0, static_cast<size_t>(place_ - 1));
            std::string tail = marked.substr(static_cast<size_t>(place_ - 1));
            head.erase(0, std::min(head.find_first_not_of(' '), head.size()));
            const size_t last = tail.find_last_not_of(' ');
            // Trailing blanks go, so they take no room when the text is cut to n_ characters.
            tail.erase(last == std::string::npos ? 0 : last + 1);
            std::string text = head + static_cast<char>(ch) + tail;
            text.resize(std::min(text.size(), static_cast<size_t>(n_)));
            value_ = ApplyFormat(StripChar(text, kMark), format_);
            ++place_;
        } else {
            console.Beep(); // nothing can be pushed past the last place
        }
    }

    // Backspace: the input character before the place goes.
    void RubOut()
    {
        if (place_ <= 1)
            return;
        const int old_place = place_;
        --place_;
        while (place_ > 1 && Literal(place_))
            --place_;
        // On a literal at place 1 there is no input character to the left, and nothing is deleted.
        if (!Literal(place_) && place_ < old_place)
            value_ = DeleteAt(value_, format_, place_);
    }

    std::string& value_;
    const std::string& format_;
    const int n_;
    const CaseMode case_;
    std::string saved_; // the starting value, as Esc puts it back
    int place_ = 1;
    bool insert_ = false;
    bool first_key_ = true;
};

} // namespace

FieldEntry AlphaEdit(Console& console, const FieldLook& look, const std::string& value,
                     const std::string& format, CaseMode case_mode, const ExitKeys& exits)
{
    std::string shown = value;
    FieldFrame frame(console, look, static_cast<int>(format.size()));
    AlphaField field(shown, format, case_mode);
    // A single "~" anywhere turns visibility off for the whole field.
    const bool visible = format.find('~') == std::string::npos;
    FieldExit exit = FieldExit::None;
    while (exit == FieldExit::None) {
        field.SettlePlace();
        const Key key = frame.Read(shown, field.Place(), field.Insert(), visible);
        exit = field.Handle(console, key, exits);
    }
    frame.Leave(shown);
    return {InputCharacters(shown, format), shown, exit};
}

} // namespace zorbix
