/*
 * Turns a text into 25 design lines of 80 PC bytes, or into the first fault with its line and
 * column. ReadTextPicture settles the encoding once for the whole text, cuts it at line feeds and
 * hands each line to ReadLine, which converts it character by character. One PcCharacters serves
 * all the lines, and its note is taken after the last of them. Rows are padded only when every
 * line has been read.
 */
#include "formats/cp437.h"
#include "formats/picture_chars.h"
#include "formats/picture_reader.h"
#include "formats/text.h"

namespace zorbix {
namespace {

// Why the control character `cp` has no place in a design line; "" for another character.
std::string NoPcByte(char32_t cp)
{
    if (cp == '\t')
        return "a tab is no PC character: write blanks in its place";
    if (cp < 32 || cp == 127 || (cp >= 0x80 && cp < 0xA0))
        return "the control character " + CodePointName(cp) + " is no PC character";
    return "";
}

// One line of the text, without its line end, as up to 80 PC bytes.
std::optional<PictureFault> ReadLine(std::string_view line, int number, bool utf8, PcCharacters& pc,
                                     std::string& out)
{
    // Counts design cells, not bytes; a character that takes no cell gives its count back.
    int column = 0;
    for (size_t at = 0; at < line.size();) {
        ++column;
        Utf8Char ch{static_cast<uint8_t>(line[at]), 1};
        if (utf8) {
            const std::optional<Utf8Char> decoded = DecodeUtf8(line, at);
            if (!decoded)
                return PictureFault{number, column, "not UTF-8 text"};
            ch = *decoded;
        }
        at += ch.length;
        if (utf8 && number == 1 && column == 1 && ch.code_point == 0xFEFF) {
            --column; // a byte-order mark some editors put first: no character
            continue;
        }
        if (column > kDesignCols) {
            // The search starts at the character just read: 80 characters and then blanks pass,
            // but 80 characters, a blank and an X are refused at column 81.
            if (line.find_first_not_of(' ', at - ch.length) == std::string_view::npos)
                break; // blanks past column 80 hold nothing
            return PictureFault{number, column,
                                "the line is longer than the 80 columns of the design"};
        }
        // Must come before NoPcByte, which refuses 0x80 to 0x9F as control characters; in text
        // that is not UTF-8 these bytes already are PC characters.
        if (!utf8 && ch.code_point >= 0x80) {
            out += static_cast<char>(ch.code_point); // a PC byte
            continue;
        }
        if (std::string why = NoPcByte(ch.code_point); !why.empty())
            return PictureFault{number, column, why};
        if (ch.code_point < 0x80) {
            out += static_cast<char>(ch.code_point);
            continue;
        }
        const PcCode pc_code = pc.Of(ch.code_point);
        if (!pc_code.fault.empty())
            return PictureFault{number, column, pc_code.fault};
        if (pc_code.code)
            out += static_cast<char>(*pc_code.code);
        else
            --column; // a mark that takes no cell
    }
    return std::nullopt;
}

} // namespace

PictureRead ReadTextPicture(const std::string& text) { return ReadTextPicture(text, {}); }

PictureRead ReadTextPicture(const std::string& text, const PictureReading& how)
{
    PictureRead read;
    const bool utf8 = EncodingOf(how.encoding, text) == PictureEncoding::Utf8;
    PcCharacters pc(how.approximate);
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        // A last line without a line feed still counts, and a final line feed starts no further
        // line.
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        std::string_view line = std::string_view(text).substr(start, end - start);
        // Only one carriage return goes; another before it is refused in ReadLine as a control
        // character.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = next;
        ++number;
        if (number > kDesignRows) {
            // Skipped rather than ending the loop, because a later line may still hold text and
            // must be refused.
            if (line.find_first_not_of(' ') == std::string_view::npos)
                continue;
            read.fault = PictureFault{
                number, 1, "the design has 25 lines, this is line " + std::to_string(number)};
            return read;
        }
        std::string bytes;
        if (auto fault = ReadLine(line, number, utf8, pc, bytes)) {
            read.fault = fault;
            return read;
        }
        read.lines[static_cast<size_t>(number)] = bytes;
    }
    // Rows the text did not reach are still empty here and become 80 blanks.
    for (int row = 1; row <= kDesignRows; ++row)
        read.lines[static_cast<size_t>(row)] = DesignLineOf(read.lines[static_cast<size_t>(row)]);
    if (const std::string note = pc.Note(); !note.empty())
        read.notes.push_back(note);
    return read;
}

} // namespace zorbix
