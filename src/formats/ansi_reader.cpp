#include <algorithm>
#include <array>
#include <utility>

#include "formats/bytes.h"
#include "formats/picture_chars.h"
#include "formats/picture_reader.h"
#include "formats/text.h"

namespace zorbix {
namespace {

constexpr size_t kSauceLength = 128;
constexpr int kMaxWidth = 1000; // wider than any art: a width past it is a damaged record
constexpr int kMaxRow = 10000;  // well past row 25, and no int overflows

// The art's bytes without the SAUCE record and its comments, and the width it gives.
struct Art {
    std::string_view bytes;
    int width = kDesignCols;
    bool pc_font = false; // the record names a PC font or its letter spacing
};

Art SplitSauce(std::string_view file)
{
    Art art{file, kDesignCols};
    if (file.size() < kSauceLength || file.substr(file.size() - kSauceLength, 7) != "SAUCE00")
        return art;
    const std::string_view sauce = file.substr(file.size() - kSauceLength);
    size_t end = file.size() - kSauceLength;
    const auto comments = static_cast<size_t>(static_cast<uint8_t>(sauce[104]));
    const size_t block = comments == 0 ? 0 : 5 + 64 * comments;
    if (block > 0 && end >= block && file.substr(end - block, 5) == "COMNT")
        end -= block;
    art.bytes = file.substr(0, end);
    const int width = static_cast<int>(LittleEndianAt(sauce, 96, 2));
    if (sauce[94] == 1 && width > 0 && width <= kMaxWidth) // character art with a width
        art.width = width;
    const std::string_view font = sauce.substr(106, 22);
    art.pc_font = sauce[94] == 1 && (font.substr(0, 4) == "IBM " || (sauce[105] & 0x06) != 0);
    return art;
}

// The 25 design lines as the art paints them, with the cursor as ANSI viewers move it.
class Canvas {
  public:
    explicit Canvas(int width) : width_(width) { rows_.fill(std::string(kDesignCols, ' ')); }

    void Put(uint8_t code)
    {
        if (col_ > width_) { // the line was full: the next character starts the next one
            col_ = 1;
            row_ = std::min(row_ + 1, kMaxRow);
        }
        Look(code);
        if (row_ > kDesignRows)
            taller_ = true;
        else if (col_ > kDesignCols)
            wider_ = true;
        else
            rows_[static_cast<size_t>(row_ - 1)][static_cast<size_t>(col_ - 1)] =
                static_cast<char>(code);
        ++col_;
    }
    void Control(uint8_t code)
    {
        switch (code) {
        case '\r': col_ = 1; break;
        case '\n': col_ = 1, row_ = std::min(row_ + 1, kMaxRow); break; // a viewer's new line
        case '\b': col_ = std::max(1, std::min(col_, width_) - 1); break;
        case '\t': col_ = std::min(width_, (std::min(col_, width_) - 1) / 8 * 8 + 9); break;
        default: break; // the bell, form feeds, SO and SI show nothing
        }
    }
    void Sequence(char final_byte, const std::vector<int>& params);
    void Save() { saved_row_ = row_, saved_col_ = col_; }
    void Restore() { row_ = saved_row_, col_ = saved_col_; }
    void Finish(PictureRead& read) const;

  private:
    // Colours 0-15 as ANSI numbers them (0 black, 4 blue, 7 white, 8-15 bright), 16 and
    // above the others; -1 the viewer's own, grey on black.
    struct Pen {
        int fg = -1, bg = -1;
        bool inverse = false;
        unsigned styles = 0; // a bit per SGR number of bold, faint, italic, underline, blink...
    };
    void Look(uint8_t code);
    int Param(const std::vector<int>& params, size_t i, int otherwise) const
    {
        return i < params.size() && params[i] > 0 ? params[i] : otherwise;
    }
    void Sgr(const std::vector<int>& params);
    void Erase(int row, int from, int to)
    {
        if (row >= 1 && row <= kDesignRows)
            for (int col = std::max(from, 1); col <= std::min(to, kDesignCols); ++col)
                rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)] = ' ';
    }

    int width_;
    std::array<std::string, kDesignRows> rows_;
    int row_ = 1, col_ = 1, saved_row_ = 1, saved_col_ = 1;
    Pen pen_;
    bool coloured_ = false, styled_ = false, taller_ = false, wider_ = false;
};

// Notes what the pen draws `code` with beyond the design: colours other than a viewer's own
// grey on black and the design's white on blue (of a blank only its background shows), and
// styles on what shows.
void Canvas::Look(uint8_t code)
{
    int fg = pen_.fg < 0 ? 7 : pen_.fg, bg = pen_.bg < 0 ? 0 : pen_.bg;
    if (pen_.inverse)
        std::swap(fg, bg);
    const bool blank = code == ' ' || code == 0 || code == 255;
    if ((bg != 0 && bg != 4) || (!blank && fg != 7))
        coloured_ = true;
    if (!blank && pen_.styles != 0)
        styled_ = true;
}

// The styles that SGR 22-29 end.
unsigned EndedStyles(int p)
{
    switch (p) {
    case 22: return (1u << 1) | (1u << 2);
    case 23: return 1u << 3;
    case 24: return (1u << 4) | (1u << 21);
    case 25: return (1u << 5) | (1u << 6);
    case 29: return 1u << 9;
    default: return 0;
    }
}

void Canvas::Sgr(const std::vector<int>& params)
{
    if (params.empty())
        pen_ = Pen{};
    for (size_t i = 0; i < params.size(); ++i) {
        const int p = params[i];
        if (p == 0) {
            pen_ = Pen{};
        } else if (p == 38 || p == 48) { // 38;5;N of 256 colours, 38;2;R;G;B
            const int kind = i + 1 < params.size() ? params[i + 1] : 0;
            const size_t n = kind == 5 ? 1 : kind == 2 ? 3 : 0;
            const int colour = kind == 5 && i + 2 < params.size() ? params[i + 2] : 256;
            (p == 38 ? pen_.fg : pen_.bg) = colour;
            i += n + (n > 0 ? 1 : 0);
        } else if (p >= 30 && p <= 37) {
            pen_.fg = p - 30;
        } else if (p >= 90 && p <= 97) {
            pen_.fg = p - 90 + 8;
        } else if (p >= 40 && p <= 47) {
            pen_.bg = p - 40;
        } else if (p >= 100 && p <= 107) {
            pen_.bg = p - 100 + 8;
        } else if (p == 39) {
            pen_.fg = -1;
        } else if (p == 49) {
            pen_.bg = -1;
        } else if (p == 7 || p == 27) {
            pen_.inverse = p == 7;
        } else if ((p >= 1 && p <= 6) || p == 9 || p == 21) {
            pen_.styles |= 1u << p;
        } else if (p >= 22 && p <= 29) {
            pen_.styles &= ~EndedStyles(p);
        }
    }
}

void Canvas::Sequence(char final_byte, const std::vector<int>& params)
{
    const int n = Param(params, 0, 1);
    switch (final_byte) {
    case 'A': row_ = std::max(1, row_ - n); break;
    case 'B': row_ = std::min(row_ + n, kMaxRow); break;
    case 'C': col_ = std::min(width_, std::min(col_, width_) + n); break;
    case 'D': col_ = std::max(1, std::min(col_, width_) - n); break;
    case 'H':
    case 'f':
        // n is at least 1 and the parser stops numbers at 9999, so row_ stays within kMaxRow.
        row_ = n;
        col_ = std::min(width_, Param(params, 1, 1));
        break;
    case 'G': col_ = std::min(width_, n); break;
    case 'm': Sgr(params); break;
    case 's': Save(); break;
    case 'u': Restore(); break;
    case 'K': {
        const int mode = params.empty() ? 0 : params[0];
        // Mode 0 clears from the cursor on, 1 up to and including it, any other the whole line.
        Erase(row_, mode == 0 ? col_ : 1, mode == 1 ? col_ : kDesignCols);
        break;
    }
    case 'J':
        if (!params.empty() && params[0] == 2)
            for (int row = 1; row <= kDesignRows; ++row)
                Erase(row, 1, kDesignCols);
        break;
    default: break; // what the design cannot hold (modes, scrolling) changes nothing
    }
}

void Canvas::Finish(PictureRead& read) const
{
    for (int row = 1; row <= kDesignRows; ++row)
        read.lines[static_cast<size_t>(row)] = rows_[static_cast<size_t>(row - 1)];
    if (coloured_)
        read.notes.push_back("the colours of the picture were dropped: the design is white on "
                             "blue");
    if (styled_)
        read.notes.push_back("the bold and blinking of the picture were dropped: the design's "
                             "characters are plain");
    if (wider_)
        read.notes.push_back("what the picture holds past column 80 was left out");
    if (taller_)
        read.notes.push_back("what the picture holds past row 25 was left out");
}

// Where byte `at` of the art is, as an editor shows the file: its line and its column in
// characters.
PictureFault FaultAt(std::string_view in, size_t at, bool utf8, std::string text)
{
    const size_t line_start = in.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = line_start == std::string_view::npos || at == 0 ? 0 : line_start + 1;
    int column = 1;
    for (size_t i = from; i < at; ++i)
        if (!utf8 || (static_cast<uint8_t>(in[i]) & 0xC0) != 0x80)
            ++column;
    const auto line =
        1 + std::count(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(from), '\n');
    return {static_cast<int>(line), column, std::move(text)};
}

// The end of the escape string whose text starts at `from`: past its ST (ESC \), or for an
// OSC past a BEL as well; npos when it has none.
size_t StringEnd(std::string_view in, size_t from, bool osc)
{
    for (size_t k = from; k < in.size(); ++k) {
        if (osc && in[k] == '\a')
            return k + 1;
        if (in[k] == '\x1b' && k + 1 < in.size() && in[k + 1] == '\\')
            return k + 2;
    }
    return std::string_view::npos;
}

// The escape string that ESC `kind` starts, by its name; nullptr for another ESC sequence.
const char* StringName(char kind)
{
    switch (kind) {
    case ']': return "OSC";
    case 'P': return "DCS";
    case '_': return "APC";
    case '^': return "PM";
    case 'X': return "SOS";
    default: return nullptr;
    }
}

// The CSI sequence from `at` (ESC [) to its final byte; returns where that byte is.
size_t ReadCsi(std::string_view in, size_t at, Canvas& canvas)
{
    std::vector<int> params;
    int value = -1;
    size_t k = at + 2;
    for (; k < in.size(); ++k) {
        const char ch = in[k];
        if (ch >= '0' && ch <= '9') {
            value = std::min(9999, std::max(value, 0) * 10 + (ch - '0'));
        } else if (ch == ';') {
            params.push_back(std::max(value, 0));
            value = -1;
        } else if (ch >= 0x20 && ch <= 0x3F) {
            continue; // a private marker or an intermediate byte
        } else {
            break;
        }
    }
    if (value >= 0)
        params.push_back(value);
    if (k < in.size())
        canvas.Sequence(in[k], params);
    return k;
}

// The ESC sequence at `at`; returns where its last byte is, or sets `fault`.
size_t ReadEscape(std::string_view in, size_t at, bool utf8, Canvas& canvas,
                  std::optional<PictureFault>& fault)
{
    if (at + 1 >= in.size())
        return at;
    const char next = in[at + 1];
    if (next == '[')
        return ReadCsi(in, at, canvas);
    if (const char* name = StringName(next)) { // text for the terminal, never shown
        const size_t end = StringEnd(in, at + 2, next == ']');
        if (end == std::string_view::npos) {
            fault = FaultAt(in, at, utf8,
                            std::string("the ") + name + " string that starts here has no end (" +
                                (next == ']' ? "BEL or " : "") + "ESC \\)");
            return at;
        }
        return end - 1;
    }
    if (next == '7' || next == '8') {
        next == '7' ? canvas.Save() : canvas.Restore();
        return at + 1;
    }
    size_t k = at + 1;
    while (k < in.size() && in[k] >= 0x20 && in[k] <= 0x2F)
        ++k; // intermediate bytes: ESC ( B and its kin choose character sets
    if (k < in.size() && in[k] >= 0x30 && in[k] <= 0x7E)
        return k; // ESC c, ESC =, ...: nothing the design holds
    return k - 1;
}

} // namespace

PictureRead ReadAnsiPicture(const std::string& file) { return ReadAnsiPicture(file, {}); }

PictureRead ReadAnsiPicture(const std::string& file, const PictureReading& how)
{
    const Art art = SplitSauce(file);
    std::string_view in = art.bytes;
    PictureEncoding encoding = how.encoding;
    if (encoding == PictureEncoding::Guess)
        encoding =
            art.pc_font ? PictureEncoding::Pc : EncodingOf(encoding, in.substr(0, in.find('\x1a')));
    const bool utf8 = encoding == PictureEncoding::Utf8;
    PcCharacters pc(how.approximate);
    Canvas canvas(art.width);
    PictureRead read;
    if (utf8 && in.starts_with("\xEF\xBB\xBF"))
        in.remove_prefix(3); // a byte-order mark: no character, nor a column
    for (size_t at = 0; at < in.size(); ++at) {
        const auto code = static_cast<uint8_t>(in[at]);
        if (code == 26)
            break; // the end of the art: the SAUCE record may follow
        if (code == 27) {
            at = ReadEscape(in, at, utf8, canvas, read.fault);
            if (read.fault)
                return read;
            continue;
        }
        if (code == 0 || (code >= 7 && code <= 15)) {
            canvas.Control(code);
        } else if (!utf8 || code < 0x80) {
            canvas.Put(code);
        } else {
            const std::optional<Utf8Char> ch = DecodeUtf8(in, at);
            const PcCode pc_code =
                ch ? pc.Of(ch->code_point) : PcCode{std::nullopt, "not UTF-8 text"};
            if (!pc_code.fault.empty()) {
                read.fault = FaultAt(in, at, utf8, pc_code.fault);
                return read;
            }
            if (pc_code.code)
                canvas.Put(*pc_code.code);
            at += ch->length - 1;
        }
    }
    canvas.Finish(read);
    if (const std::string note = pc.Note(); !note.empty())
        read.notes.push_back(note);
    return read;
}

} // namespace zorbix
