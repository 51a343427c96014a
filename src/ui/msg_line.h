// One-row messages, centred texts and the small helpers the windows share.
#pragma once

#include <string>

#include "video/screen.h"

namespace zorbix {

// Clears columns 2-78 of `row` and writes `text` from column (80 - length) / 2, the
// remainder dropped.
void MsgLine(Screen& screen, const std::string& text, int row, int fg, int bg);
// Writes `text` from column Half(80 - length): a half goes to the even neighbour.
void CenterPrint(Screen& screen, const std::string& text, int row, int fg, int bg);
// Removes leading and trailing blanks (32 only; 255 stays) in place.
void trim(std::string& text);
// x / 2 rounded to the nearest integer, an exact half to the even one (53 -> 26, 55 -> 28).
int Half(int x);

} // namespace zorbix
