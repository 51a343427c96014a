/*
 * Turns ANSI art into 25 plain lines of 80 characters, with notes on what was lost.
 * ReadAnsiPicture has SplitSauce cut off the trailing record and give the width, then walks the
 * bytes once, sending glyphs to Put, control codes to Control and escape sequences to Sequence.
 * These share one cursor, which may run past the 25 by 80 area so that later moves still start
 * from the right place; Put flags what falls outside instead of storing it. Finish hands over the
 * lines and the notes.
 */
#include <algorithm>
#include <array>

#include "formats/bytes.h"
#include "formats/picture_reader.h"
#include "formats/text.h"

namespace zorbix {
namespace {

constexpr size_t kSauceLength = 128;
constexpr int kMaxWidth = 1000; // wider than any art: a width past it is a damaged record
constexpr int kMaxRow = 10000;  // well past row 25, and no int overflows

// The art's bytes without the SAUCE record and its comments, and the width it gives.
struct Art {
    // A view into the caller's file, which must outlive it.
    std::string_view bytes;
    int width = kDesignCols;
};

Art SplitSauce(std::string_view file)
{
    Art art{file, kDesignCols};
    // Without the record at the very end, the whole file counts as art of 80 columns. The size
    // test comes first because the subtraction would wrap around on a shorter file.
    if (file.size() < kSauceLength || file.substr(file.size() - kSauceLength, 7) != "SAUCE00")
        return art;
    const std::string_view sauce = file.substr(file.size() - kSauceLength);
    size_t end = file.size() - kSauceLength;
    const auto comments = static_cast<size_t>(static_cast<uint8_t>(sauce[104]));
    // Each comment takes 64 bytes after the 5 of the tag, so 2 comments make a block of 133. The
    // block is cut off only if the tag stands exactly where that count puts it.
    const size_t block = comments == 0 ? 0 : 5 + 64 * comments;
    if (block > 0 && end >= block && file.substr(end - block, 5) == "COMNT")
        end -= block;
    art.bytes = file.substr(0, end);
    const int width = static_cast<int>(LittleEndianAt(sauce, 96, 2));
    if (sauce[94] == 1 && width > 0 && width <= kMaxWidth) // character art with a width
        art.width = width;
    return art;
}

// The 25 design lines as the art paints them, with the cursor as ANSI viewers move it.
class Canvas {
  public:
    explicit Canvas(int width) : width_(width) { rows_.fill(std::string(kDesignCols, ' ')); }

    // col_ may rest at width_ + 1: at width 80 the 80th character leaves it at 81, and only the
    // next character moves to a new row. A newline right after a full line therefore leaves no
    // empty row.
    void Put(uint8_t code)
    {
        if (col_ > width_) { // the line was full: the next character starts the next one
            col_ = 1;
            row_ = std::min(row_ + 1, kMaxRow);
        }
        if (pen_ != kDesignPen)
            coloured_ = true;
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
        // Tab stops are 9, 17 and so on: column 5 gives 4 / 8 * 8 + 9 = 9, while column 75 gives
        // 81, which is held to 80 at that width.
        case '\t': col_ = std::min(width_, (std::min(col_, width_) - 1) / 8 * 8 + 9); break;
        default: break; // the bell, form feeds, SO and SI show nothing
        }
    }
    void Sequence(char final_byte, const std::vector<int>& params);
    void Save() { saved_row_ = row_, saved_col_ = col_; }
    void Restore() { row_ = saved_row_, col_ = saved_col_; }
    void Finish(PictureRead& read) const;

  private:
    static constexpr int kDesignPen = 0x47; // white (37) on blue (44): ANSI numbers colours
    // A missing parameter and a zero both take the default.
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
    int pen_ = 0x07; // a viewer starts in grey on black
    bool coloured_ = false, taller_ = false, wider_ = false;
};

void Canvas::Sgr(const std::vector<int>& params)
{
    if (params.empty()) {
        pen_ = 0x07;
        return;
    }
    // The foreground sits in bits 0-2 and the background in bits 4-6: 37 and then 44 turn 0x07
    // into 0x47, the design's pen.
    for (const int p : params) {
        if (p == 0)
            pen_ = 0x07;
        else if (p >= 30 && p <= 37)
            pen_ = (pen_ & 0xF8) | (p - 30);
        else if (p >= 40 && p <= 47)
            pen_ = (pen_ & 0x8F) | ((p - 40) << 4);
        else if (p == 39)
            pen_ = (pen_ & 0xF8) | 7;
        else if (p == 49)
            pen_ = pen_ & 0x8F;
        else
            pen_ |= 0x100; // bold, blink, bright or inverse: not the design's pen either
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
    // Rows count from 1 in read.lines but from 0 in rows_.
    for (int row = 1; row <= kDesignRows; ++row)
        read.lines[static_cast<size_t>(row)] = rows_[static_cast<size_t>(row - 1)];
    if (coloured_)
        read.notes.push_back("the colours of the picture were dropped: the design is white on "
                             "blue");
    if (wider_)
        read.notes.push_back("what the picture holds past column 80 was left out");
    if (taller_)
        read.notes.push_back("what the picture holds past row 25 was left out");
}

} // namespace

PictureRead ReadAnsiPicture(const std::string& file)
{
    const Art art = SplitSauce(file);
    Canvas canvas(art.width);
    const std::string_view in = art.bytes;
    for (size_t at = 0; at < in.size(); ++at) {
        const auto code = static_cast<uint8_t>(in[at]);
        if (code == 26)
            break; // the end of the art: the SAUCE record may follow
        if (code == 27) {
            if (at + 1 < in.size() && in[at + 1] == '[') {
                std::vector<int> params;
                // -1 means that no digit has come yet. In "5;10H" the semicolon pushes 5 and the
                // 10 is pushed after the loop, so H goes to row 5, column 10; ";10H" pushes 0
                // first, which Param turns into row 1.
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
                // A sequence cut short by the end of the bytes does nothing, and setting `at` to k
                // then ends the outer loop.
                if (k < in.size())
                    canvas.Sequence(in[k], params);
                at = k;
            } else if (at + 1 < in.size() && (in[at + 1] == '7' || in[at + 1] == '8')) {
                in[at + 1] == '7' ? canvas.Save() : canvas.Restore();
                ++at;
            }
            // Any other escape is dropped alone, and the byte after it is handled as usual.
            continue;
        }
        // Codes 1-6 and 16-31, apart from 26 and 27, are painted, as the PC has glyphs for them.
        if (code == 0 || (code >= 7 && code <= 15))
            canvas.Control(code);
        else
            canvas.Put(code);
    }
    PictureRead read;
    canvas.Finish(read);
    return read;
}

} // namespace zorbix
