// The definition text: one field per line, values separated by "|", quotes keeping blanks.
#include <set>

#include "platform/files.h"
#include "recfield/recfield_lib.h"

namespace zorbix {
namespace {

// Splits one definition line at "|", honouring double quotes.
std::vector<std::string> SplitLine(const std::string& line, const std::string& where)
{
    std::vector<std::string> values;
    std::string value;
    bool quoted = false, was_quoted = false;
    auto finish = [&] {
        // A quoted value is kept exactly, blanks included, while a bare one loses its outer
        // blanks. The flag must be cleared afterwards, or the next bare value would be treated as
        // quoted.
        values.push_back(was_quoted ? value : Stripped(value));
        value.clear();
        was_quoted = false;
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted) {
            // A doubled quote inside quotes stands for one quote: "a""b" gives a"b. The extra step
            // of i skips the second quote, which would otherwise close the value.
            if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                value += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                value += ch;
            }
        } else if (ch == '"' && Stripped(value).empty()) {
            // A quote opens a quoted value only when nothing but blanks precede it, and those
            // blanks are dropped. In a bare value such as 5" the quote is an ordinary character.
            quoted = was_quoted = true;
            value.clear();
        } else if (ch == '|') {
            finish();
        } else if (!was_quoted) {
            value += ch;
        } else if (ch != ' ') {
            throw RecfieldError(where + ": text after a closing quote");
        }
    }
    if (quoted)
        throw RecfieldError(where + ": a quote is not closed");
    // The last value has no "|" behind it and is closed here. So "a|" yields two values, the
    // second one empty.
    finish();
    return values;
}

int NumberValue(const std::string& text, int low, int high, const std::string& what,
                const std::string& where)
{
    // An empty value means 0 and skips the range test, so optional numbers can be left blank.
    if (text.empty())
        return 0;
    // At most five digits are let through, so the largest value is 99999 and std::stoi can't
    // overflow. A sign is refused as a non-digit, and leading zeros are accepted, as in 007.
    if (text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        throw RecfieldError(where + ": " + what + " \"" + text + "\" is not a number");
    const int value = std::stoi(text);
    if (value < low || value > high)
        throw RecfieldError(where + ": " + what + " " + text + " is outside " +
                            std::to_string(low) + "-" + std::to_string(high));
    return value;
}

void CheckWidth(const std::string& text, size_t width, const std::string& what,
                const std::string& where)
{
    if (text.size() > width)
        throw RecfieldError(where + ": " + what + " \"" + text + "\" is longer than " +
                            std::to_string(width) + " characters");
}

void ValidateAt(const FieldDefinition& f, const std::string& where)
{
    // A quoted name may consist of blanks only, so it's the stripped name that must not be empty.
    if (Stripped(f.name).empty())
        throw RecfieldError(where + ": the field has no name");
    CheckWidth(f.name, 16, "the name", where);
    // An empty type, case or key fails these tests. ParseDefinition fills in its defaults before
    // calling, so they matter for definitions that come through ValidateField.
    if (f.type.size() != 1)
        throw RecfieldError(where + ": the type must be one character");
    if (f.field_case != "U" && f.field_case != "L" && f.field_case != "A")
        throw RecfieldError(where + ": the case must be U, L or A");
    if (f.key != "Y" && f.key != "N")
        throw RecfieldError(where + ": the key must be Y or N");
    // The number ranges are tested again although NumberValue has enforced them for parsed text,
    // because ValidateField also takes definitions that were not built by the parser.
    if (f.decimals < 0 || f.decimals > 99 || f.length < 0 || f.length > 99)
        throw RecfieldError(where + ": decimals and length must be 0-99");
    CheckWidth(f.format, 50, "the format", where);
    CheckWidth(f.comment, 30, "the comment", where);
    if (f.row < 0 || f.row > 25 || f.col < 0 || f.col > 80)
        throw RecfieldError(where + ": the position must be row 0-25, column 0-80");
}

} // namespace

std::vector<FieldDefinition> ParseDefinition(const std::string& text,
                                             const std::string& source_name)
{
    std::vector<FieldDefinition> fields;
    std::set<std::string> names;
    size_t start = 0;
    int line_number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // For a last line without a newline, end is text.size(), so start moves past the end and
        // the loop stops.
        start = end + 1;
        // Blank and comment lines are counted too, so the number in a message is the line's place
        // in the file.
        ++line_number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The stripped copy only decides whether to skip the line. SplitLine gets the unstripped
        // one and handles blanks value by value.
        const std::string stripped = Stripped(line);
        if (stripped.empty() || stripped[0] == '#')
            continue;
        const std::string where = source_name + ":" + std::to_string(line_number);
        const std::vector<std::string> v = SplitLine(line, where);
        // Row and column come as a pair, so nine values are refused. A "|" inside quotes doesn't
        // add to the count.
        if (v.size() != 8 && v.size() != 10)
            throw RecfieldError(where +
                                ": expected 8 values (name|type|case|key|decimals|"
                                "length|format|comment) or 10 (with row|col), found " +
                                std::to_string(v.size()));
        FieldDefinition f;
        f.name = v[0];
        f.type = v[1].empty() ? "A" : v[1];
        f.field_case = v[2].empty() ? "A" : v[2];
        f.key = v[3].empty() ? "N" : v[3];
        f.decimals = NumberValue(v[4], 0, 99, "decimals", where);
        f.length = NumberValue(v[5], 0, 99, "length", where);
        f.format = v[6];
        f.comment = v[7];
        // With eight values, row and col keep what FieldDefinition itself starts them with.
        if (v.size() == 10) {
            f.row = NumberValue(v[8], 0, 25, "row", where);
            f.col = NumberValue(v[9], 0, 80, "column", where);
        }
        ValidateAt(f, where);
        // Names are compared without outer blanks, so "AB" and a quoted " AB" count as the same
        // field. The insert both tests and remembers the name.
        if (!names.insert(Stripped(f.name)).second)
            throw RecfieldError(where + ": the field " + f.name + " is defined twice");
        // Tested before the push, so the list never grows beyond kMaxFields, and the message names
        // the first line that is too many.
        if (fields.size() >= kMaxFields)
            throw RecfieldError(where + ": more than " + std::to_string(kMaxFields) +
                                " fields, which is all one database can hold");
        fields.push_back(f);
    }
    return fields;
}

std::vector<FieldDefinition> ReadDefinitionFile(const std::string& path)
{
    return ParseDefinition(ReadRegularFile(path), path);
}

void ValidateField(const FieldDefinition& field) { ValidateAt(field, "field " + field.name); }

} // namespace zorbix
