#include "ui/menu.h"

#include "video/fatal.h"

namespace zorbix {

std::string NextToken(Tokenizer& state, const std::string& text, const std::string& delimiters)
{
    (void)state, (void)text, (void)delimiters;
    return "";
}

int BarMenu(Console& console, int row, int col, const std::string& menu, int fg, int bg, int hot,
            int start)
{
    (void)console, (void)row, (void)col, (void)menu, (void)fg, (void)bg, (void)hot;
    return start;
}

int PopMenu(Console& console, Tokenizer& tokenizer, int& row, int& col, const std::string& items,
            const std::string& title, int fg, int bg, int hot, int escape_allowed)
{
    (void)console, (void)tokenizer, (void)row, (void)col, (void)items, (void)title, (void)fg;
    (void)bg, (void)hot, (void)escape_allowed;
    return 1;
}

} // namespace zorbix
