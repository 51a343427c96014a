/*
 * Reads a UTF-8 picture of a design into 25 rows of PC bytes. ReadTextPicture splits the text at
 * line ends and hands each of the first 25 lines to ReadLine, which decodes and converts it
 * character by character. The first fault ends the reading and is returned with its line and
 * column; rows are padded to 80 bytes only when there was none.
 */
#include "formats/cp437.h"
#include "formats/picture_reader.h"
#include "formats/text.h"

namespace zorbix {
namespace {

std::string CodePoint(char32_t cp)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex;
    // Four hex digits up to U+FFFF and six above: U+00E9, but U+01F600.
    for (int shift = cp > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4)
        hex += kHex[(cp >> shift) & 15];
    return "U+" + hex;
}

// Why the character `cp` has no place in a design line.
std::string NoPcByte(char32_t cp)
{
    if (cp == '\t')
        return "a tab is no PC character: write blanks in its place";
    if (cp < 32 || cp == 127 || (cp >= 0x80 && cp < 0xA0))
        return "the control character " + CodePoint(cp) + " is no PC character";
    return "the character " + CodePoint(cp) + " (" + EncodeUtf8(cp) + ") is not in the PC's set";
}

// One line of the text, without its line end, as up to 80 PC bytes.
std::optional<PictureFault> ReadLine(std::string_view line, int number, std::string& out)
{
    int column = 0;
    for (size_t at = 0; at < line.size();) {
        // Counts characters, not bytes, so a fault's column matches what an editor shows for
        // multi-byte text.
        ++column;
        const std::optional<Utf8Char> ch = DecodeUtf8(line, at);
        if (!ch)
            return PictureFault{number, column, "not UTF-8 text"};
        at += ch->length;
        if (number == 1 && column == 1 && ch->code_point == 0xFEFF) {
            --column; // a byte-order mark some editors put first: no character
            continue;
        }
        // Tested before the conversion, so a character past column 80 is told as a long line even
        // when the PC set lacks it. The search starts at the current character, as `at` has
        // already moved past it.
        if (column > kDesignCols) {
            if (line.find_first_not_of(' ', at - ch->length) == std::string_view::npos)
                break; // blanks past column 80 hold nothing
            return PictureFault{number, column,
                                "the line is longer than the 80 columns of the design"};
        }
        const std::optional<uint8_t> code = GlyphToCp437(ch->code_point);
        if (!code)
            return PictureFault{number, column, NoPcByte(ch->code_point)};
        out += static_cast<char>(*code);
    }
    return std::nullopt;
}

} // namespace

PictureRead ReadTextPicture(const std::string& utf8)
{
    PictureRead read;
    int number = 0;
    // A line end at the very end of the text starts no further line, and a last line without one
    // still counts.
    for (size_t start = 0; start < utf8.size();) {
        size_t end = utf8.find('\n', start);
        const size_t next = end == std::string::npos ? utf8.size() : end + 1;
        if (end == std::string::npos)
            end = utf8.size();
        std::string_view line = std::string_view(utf8).substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = next;
        ++number;
        if (number > kDesignRows) {
            if (line.find_first_not_of(' ') == std::string_view::npos)
                continue;
            read.fault = PictureFault{
                number, 1, "the design has 25 lines, this is line " + std::to_string(number)};
            return read;
        }
        std::string bytes;
        if (auto fault = ReadLine(line, number, bytes)) {
            read.fault = fault;
            return read;
        }
        read.lines[static_cast<size_t>(number)] = bytes;
    }
    // Also fills the rows the text never reached, so an empty text gives 25 blank lines.
    for (int row = 1; row <= kDesignRows; ++row)
        read.lines[static_cast<size_t>(row)] = DesignLineOf(read.lines[static_cast<size_t>(row)]);
    return read;
}

} // namespace zorbix
