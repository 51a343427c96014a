// Boxes and lines drawn with the cursor from an anchor, and the character choice of F8.
#include "editor/draw.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/surface_view.h"
#include "ui/msg_box.h"

namespace zorbix {
namespace {

// The characters of one box style, chosen by the first character of its list item.
struct BoxStyle {
    uint8_t key, top_left, top_right, bottom_left, bottom_right, side, edge;
};
// `key` must equal the first byte of an item in CompleteFigure's box list: the item starting with
// \xDA gives 218 and so the second row. Key 32 belongs to the blank item, whose box overwrites
// what is there with blanks.
constexpr std::array<BoxStyle, 5> kBoxStyles = {{
    {32, 32, 32, 32, 32, 32, 32},
    {218, 218, 191, 192, 217, 179, 196},
    {213, 213, 184, 212, 190, 179, 205},
    {214, 214, 183, 211, 189, 186, 196},
    {201, 201, 187, 200, 188, 186, 205},
}};

constexpr int kFirstChoice = 174, kChoices = 70; // the characters 174-243

// Lets the user pick one of `items`; a style is always chosen.
uint8_t ChooseStyle(Program& p, std::span<const std::string> items, int rows, int width)
{
    p.console.ShowCursor(false);
    const std::optional<size_t> chosen =
        SelectFromList(p.console, items, rows, width, {.colors = {0, 7}, .highlight_bg = 4});
    // Without a choice the first item counts, so callers get a character to draw in either case.
    return static_cast<uint8_t>(items[chosen.value_or(0)][0]);
}

const BoxStyle& BoxStyleFor(uint8_t b)
{
    for (const BoxStyle& style : kBoxStyles)
        if (style.key == b)
            return style;
    return kBoxStyles[0]; // every list item starts with one of the keys
}

// A figure's character at a cell; a placeholder's cells are skipped, as typing skips them.
void PutFigure(Program& p, int row, int col, uint8_t ch)
{
    if (p.design.FieldAt(row, col) == 0)
        p.design.Put(row, col, ch);
}

} // namespace

void StartDraw(Program& p, FigureKind kind)
{
    p.console.ShowCursor(false);
    static const std::string kBoxQuestion[] = {"To draw a box, move to the opposite",
                                               "corner and press return, continue?"};
    static const std::string kLineQuestion[] = {"To draw a line, move to the opposite",
                                                "end and press return, continue?"};
    if (!AskYesNo(p.console, kind == FigureKind::Box ? kBoxQuestion : kLineQuestion, "Y/N"))
        return;
    Surface& e = p.editor;
    e.drawing.Add(kind);
    e.anchor_row = e.row;
    e.anchor_col = e.col;
}

void CompleteFigure(Program& p)
{
    Surface& e = p.editor;
    const int r = e.row, c = e.col;
    const int left = std::min(c, e.anchor_col), right = std::max(c, e.anchor_col);
    const int top = std::min(r, e.anchor_row), bottom = std::max(r, e.anchor_row);

    if (e.drawing.Has(FigureKind::HorizontalLine)) {
        static const std::string kStyles[] = {
            "\xC4\xC4\xC4\xC4\xC4", "\xCD\xCD\xCD\xCD\xCD", "-----", "_____", "=====", "     "};
        const uint8_t ch = ChooseStyle(p, kStyles, 5, 5);
        for (int col = left; col <= right; ++col)
            PutFigure(p, r, col, ch);
        RedrawLine(p, r);
        e.drawing.Remove(FigureKind::HorizontalLine);
    }
    if (e.drawing.Has(FigureKind::VerticalLine)) {
        static const std::string kStyles[] = {"\xB3", "\xBA", "|", " "};
        const uint8_t ch = ChooseStyle(p, kStyles, 4, 2);
        for (int row = top; row <= bottom; ++row) {
            PutFigure(p, row, c, ch);
            RedrawLine(p, row);
        }
        e.drawing.Remove(FigureKind::VerticalLine);
    }
    if (e.drawing.Has(FigureKind::Box)) {
        static const std::string kStyles[] = {"\xDA\xC4\xBF", "\xD5\xCD\xB8", "\xD6\xC4\xB7",
                                              "\xC9\xCD\xBB", "   "};
        const BoxStyle& s = BoxStyleFor(ChooseStyle(p, kStyles, 4, 3));
        for (int col = left + 1; col <= right - 1; ++col) {
            PutFigure(p, top, col, s.edge);
            PutFigure(p, bottom, col, s.edge);
        }
        for (int row = top + 1; row <= bottom - 1; ++row) {
            PutFigure(p, row, left, s.side);
            PutFigure(p, row, right, s.side);
        }
        // In this order, so that a box one row or one column thin keeps its later corners.
        PutFigure(p, top, left, s.top_left);
        PutFigure(p, bottom, left, s.bottom_left);
        PutFigure(p, top, right, s.top_right);
        PutFigure(p, bottom, right, s.bottom_right);
        for (int row = top; row <= bottom; ++row)
            RedrawLine(p, row);
        e.drawing.Remove(FigureKind::Box);
    }
}

void ChooseCharacter(Program& p)
{
    std::vector<std::string> choices;
    for (int i = 0; i < kChoices; ++i)
        choices.emplace_back(1, static_cast<char>(kFirstChoice + i));
    const std::optional<size_t> chosen =
        SelectFromList(p.console, choices, 8, 1, {.colors = {7, 1}, .highlight_bg = 4});
    // Index 0 is code 174 and index 69 is 243. Without a choice the selection becomes 174; the
    // earlier character is not kept.
    p.editor.selected_char = static_cast<uint8_t>(kFirstChoice + chosen.value_or(0));
}

} // namespace zorbix
