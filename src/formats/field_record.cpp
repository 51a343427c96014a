/*
 * Keeps a record as one string of exactly kFieldRecordLength bytes and reads and writes its parts
 * by slot. Numbers take two forms: positions are decimal text, through DecimalText and
 * DecimalValue, while the record number is a binary word.
 */
#include "formats/field_record.h"

#include "formats/bytes.h"

namespace zorbix {

int DecimalValue(std::string_view text)
{
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    skip();
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (skip(); i < text.size(); ++i) {
        // Blanks between digits are passed over too: "1 2" reads as 12.
        if (text[i] == ' ')
            continue;
        if (text[i] < '0' || text[i] > '9')
            break;
        value = value * 10 + (text[i] - '0');
        if (value > 100000)
            break; // far beyond any position; keeps the arithmetic small
    }
    return static_cast<int>(negative ? -value : value);
}

std::string DecimalText(int n, int width)
{
    std::string text = std::to_string(n);
    // resize also cuts: 123 at width 2 becomes "12".
    text.resize(static_cast<size_t>(width), ' ');
    return text;
}

FieldRecord::FieldRecord(std::string bytes) : bytes_(std::move(bytes))
{
    bytes_.resize(kFieldRecordLength, '\0');
}

void FieldRecord::Set(FieldSlot slot, std::string_view text)
{
    // Cut and then padded to exactly the slot's width, so that the replacement never shifts the
    // slots after it.
    std::string value(text.substr(0, static_cast<size_t>(slot.width)));
    value.resize(static_cast<size_t>(slot.width), ' ');
    bytes_.replace(static_cast<size_t>(slot.offset), static_cast<size_t>(slot.width), value);
}

void FieldRecord::SetPosition(int row, int col)
{
    Set(kRowPos, DecimalText(row, 2));
    Set(kColPos, DecimalText(col, 2));
}

int16_t FieldRecord::RecordNumber() const { return GetWord(bytes_, kRecordNumber.offset); }

void FieldRecord::SetRecordNumber(int16_t n) { SetWord(bytes_, kRecordNumber.offset, n); }

int FieldRecord::PlaceholderWidth() const
{
    // Leading blanks count here but not in MapWidth: a format of "  ##" is 4 wide here and 2
    // there.
    const std::string format = Format();
    const size_t last = format.find_last_not_of(' ');
    return last == std::string::npos ? 0 : static_cast<int>(last + 1);
}

int FieldRecord::MapWidth() const { return static_cast<int>(Stripped(Format()).size()); }

} // namespace zorbix
