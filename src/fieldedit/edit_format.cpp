/*
 * Holds the text work behind the field editors: laying raw text into a format, removing marked
 * characters, measuring decimals and mapping scroll keys to exit codes.
 */
#include "fieldedit/edit_format.h"

namespace zorbix {

std::string ApplyFormat(const std::string& value, const std::string& format)
{
    std::string display(format.size(), ' ');
    // Moves on only at input positions: "1234" in "##-##" becomes "12-34", and characters beyond
    // the last input position are dropped.
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (!IsInputPosition(format[i]))
            display[i] = format[i];
        else if (next < value.size())
            display[i] = value[next++];
    }
    return display;
}

std::string StripChar(const std::string& text, uint8_t ch)
{
    std::string result;
    for (char c : text)
        if (static_cast<uint8_t>(c) != ch)
            result += c;
    return result;
}

DecimalWidth DecimalWidths(const std::string& text)
{
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return {static_cast<int>(text.size()), 0};
    // Only the first point counts: "12.50" gives 2 and 2, "12." gives 2 and 0.
    return {static_cast<int>(point), static_cast<int>(text.size() - point - 1)};
}

FieldExit ScrollExit(Key key, const ExitKeys& exits)
{
    if (key == kUp && exits.up)
        return FieldExit::Up;
    if (key == kPgUp && exits.pg_up)
        return FieldExit::PgUp;
    if (key == kDown && exits.down)
        return FieldExit::Down;
    if (key == kPgDn && exits.pg_dn)
        return FieldExit::PgDn;
    return FieldExit::None;
}

} // namespace zorbix
