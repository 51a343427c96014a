/*
 * Keeps one edit field on the screen: the constructor takes the field's place from the cursor,
 * Read redraws the value and waits for one key, and Leave paints it with the two colours swapped.
 * The frame must be built while the cursor still stands at the field's start, since Read moves it.
 */
#include "fieldedit/field_frame.h"

#include "fieldedit/edit_format.h"
#include "ui/msg_box.h"
#include "video/cells.h"

namespace zorbix {

FieldFrame::FieldFrame(Console& console, const FieldLook& look, int width)
    : console_(console), look_(look), row_(console.screen.cursor.row),
      col_(console.screen.cursor.col)
{
    if (look.save_under)
        under_.emplace(console.screen, row_, col_, row_, col_ + width);
}

Key FieldFrame::Read(const std::string& value, int place, bool block_cursor, bool visible)
{
    pnc(console_.screen, value, row_, col_, look_.colors.fg, look_.colors.bg);
    console_.Locate(row_, col_ + place - 1);
    if (block_cursor)
        console_.CursorShape(0, 15);
    else
        console_.CursorShape(7, 7);
    console_.ShowCursor(visible);
    const Key key = console_.ReadKey();
    console_.ShowCursor(false);
    return key;
}

void FieldFrame::Leave(const std::string& value)
{
    console_.Locate(row_, col_);
    console_.ShowCursor(false);
    pnc(console_.screen, value, row_, col_, look_.colors.bg, look_.colors.fg);
}

std::string HelpLine(std::string text, size_t width)
{
    // resize cuts as well as pads, so a text longer than `width` loses its end before the mark
    // goes on.
    text.resize(width, ' ');
    return text + static_cast<char>(kMark);
}

void FieldHelpBox(Console& console, std::span<const std::string> lines)
{
    SavedRegion whole_screen(console.screen, 1, 1, kScreenRows, kScreenCols);
    MsgBox(console, lines, {.border = 1, .frame = {15, 4}, .text = {15, 4}});
}

} // namespace zorbix
