#include "export/picture.h"

#include <algorithm>
#include <cstdint>

#include "formats/bytes.h"
#include "formats/cp437.h"
#include "formats/text.h"

namespace zorbix {
namespace {

constexpr int kRows = kDesignRows;
constexpr int kCols = kDesignCols;

// Design line `row` as exactly 80 bytes.
std::string Line(const ScreenFileText& screen, int row)
{
    return DesignLineOf(screen.lines[static_cast<size_t>(row)]);
}

// Character 255 shows as a blank but is not one: in a picture it is CP437's own no-break
// space, so that trimming keeps it and a diff shows it.
std::string Utf8Line(const std::string& line)
{
    std::string text;
    for (char ch : line)
        text += ch == '\xFF' ? "\xC2\xA0" : Cp437ToUtf8(static_cast<uint8_t>(ch));
    return text;
}

std::string Padded(std::string text, size_t width, char pad)
{
    text.resize(width, pad);
    return text;
}

// The 128-byte SAUCE record that tells ANSI viewers the picture's size and kind.
std::string SauceRecord(const std::string& title, const std::string& date, uint32_t size,
                        AnsiCharacters characters)
{
    std::string plain_title;
    for (char ch : title) // printable ASCII only: viewers show the title as it stands
        plain_title += (ch >= 32 && ch <= 126) ? ch : '?';
    std::string record = "SAUCE00";
    record += Padded(plain_title.substr(0, 35), 35, ' ');
    record += Padded("", 20, ' '); // author
    record += Padded("", 20, ' '); // group
    record += Padded(date.substr(0, 8), 8, ' ');
    PutLittleEndian(record, size, 4);
    record += '\x01';                      // data type: character
    record += '\x01';                      // file type: ANSi
    PutLittleEndian(record, kCols, 2);  // width in characters
    PutLittleEndian(record, kRows, 2);  // height in lines
    PutLittleEndian(record, 0, 4);      // two unused numbers
    record += '\0';                        // no comment lines
    if (characters == AnsiCharacters::Utf8) {
        record += Padded("", 23, '\0'); // no flags, no font: the terminal's own
        return record;
    }
    record += '\x04';                      // 9-pixel letter spacing, as the VGA shows it
    record += Padded("IBM VGA", 22, '\0'); // the font
    return record;
}

void HtmlEscaped(std::string& out, const std::string& utf8)
{
    for (char ch : utf8) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch;
        }
    }
}

std::string HtmlText(const std::string& cp437)
{
    std::string out;
    HtmlEscaped(out, Utf8Line(cp437));
    return out;
}

const FieldRun* RunAt(const std::vector<FieldRun>* fields, int row, int col)
{
    if (fields == nullptr)
        return nullptr;
    for (const FieldRun& run : *fields)
        if (run.row == row && run.col == col && run.width > 0)
            return &run;
    return nullptr;
}

} // namespace

bool AnsiBlanks(uint8_t code)
{
    return code == 0 || (code >= 7 && code <= 15) || code == 26 || code == 27;
}

std::string TextPicture(const ScreenFileText& screen)
{
    std::string text;
    for (int row = 1; row <= kRows; ++row) {
        text += TrimEnd(Utf8Line(Line(screen, row))) + "\n";
    }
    return text;
}

std::string AnsiPicture(const ScreenFileText& screen, const std::string& title,
                        const std::string& date, AnsiCharacters characters)
{
    // Each line is saved and restored around: a line of 80 characters leaves the cursor
    // in column 81 on some viewers and on the next line on others; from the saved place
    // CR LF brings both to the start of the next line.
    std::string ansi = "\x1b[0;37;44m";
    for (int row = 1; row <= kRows; ++row) {
        std::string line = Line(screen, row);
        for (char& ch : line)
            if (AnsiBlanks(static_cast<uint8_t>(ch)))
                ch = ' ';
        if (characters == AnsiCharacters::Utf8)
            line = Utf8Line(line);
        ansi += "\x1b[s" + line + "\x1b[u\r\n";
    }
    // A terminal shows the record that follows as text: the lowest byte of the size in it
    // must not be ESC, which with the bytes after it would start a string that swallows
    // what the terminal shows next. The shorter reset keeps it off.
    const bool esc_in_size = (ansi.size() + 4) % 256 == 27;
    ansi += characters == AnsiCharacters::Utf8 && esc_in_size ? "\x1b[m" : "\x1b[0m";
    const auto size = static_cast<uint32_t>(ansi.size());
    ansi += '\x1a';
    return ansi + SauceRecord(title, date, size, characters);
}

std::string HtmlPicture(const ScreenFileText& screen, const std::string& title,
                        const std::vector<FieldRun>* fields)
{
    std::string html = "<!DOCTYPE html>\n"
                       "<html lang=\"en\">\n"
                       "<head>\n"
                       "<meta charset=\"utf-8\">\n"
                       "<title>";
    HtmlEscaped(html, title);
    html += "</title>\n"
            "<style>\n"
            // A cell of whole pixels, 10 x 19 in DejaVu Sans Mono, and the font's own height
            // for a line: box lines and blocks then meet without seams.
            "pre.screen { display: inline-block; margin: 0; padding: 0;\n"
            "  font-family: \"DejaVu Sans Mono\", Menlo, \"Noto Sans Mono\", Consolas, \"Liberation Mono\",\n"
            "    monospace;\n"
            "  font-size: 16.61px; line-height: 19px; letter-spacing: 0; word-spacing: 0;\n"
            "  font-kerning: none; font-variant-ligatures: none;\n"
            "  color: #AAAAAA; background: #0000AA; }\n"
            "pre.screen span.field { text-decoration: underline; }\n"
            "table.fields { border-collapse: collapse; margin-top: 1em; font-family: monospace; }\n"
            "table.fields th, table.fields td { padding: 0 1em 0 0; text-align: left; }\n"
            "</style>\n"
            "</head>\n"
            "<body>\n"
            "<pre class=\"screen\">";
    for (int row = 1; row <= kRows; ++row) {
        const std::string line = Line(screen, row);
        for (int col = 1; col <= kCols;) {
            const FieldRun* run = RunAt(fields, row, col);
            if (run == nullptr) {
                html += HtmlText(line.substr(static_cast<size_t>(col - 1), 1));
                ++col;
                continue;
            }
            const int width = std::min(run->width, kCols - col + 1);
            html += "<span class=\"field\" title=\"";
            html += HtmlText(run->name);
            html += "\">";
            html += HtmlText(line.substr(static_cast<size_t>(col - 1), static_cast<size_t>(width)));
            html += "</span>";
            col += width;
        }
        html += "\n";
    }
    html += "</pre>\n";
    if (fields != nullptr) {
        html += "<table class=\"fields\">\n"
                "<tr><th>Field</th><th>Row</th><th>Column</th><th>Width</th></tr>\n";
        for (const FieldRun& run : *fields) {
            html += "<tr><td>" + HtmlText(run.name) + "</td><td>" + std::to_string(run.row) +
                    "</td><td>" + std::to_string(run.col) + "</td><td>" +
                    std::to_string(run.width) + "</td></tr>\n";
        }
        html += "</table>\n";
    }
    html += "</body>\n"
            "</html>\n";
    return html;
}

} // namespace zorbix
