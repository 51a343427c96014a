// Readable views of the cells for assertions and failure output.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "video/screen.h"

namespace zorbix::test {

// The characters of row `row` (columns 1-80) as CP437 bytes.
std::string RowText(const Screen& screen, int row);
// Row `row` as UTF-8 through the CP437 table.
std::string RowUtf8(const Screen& screen, int row);
// The whole screen as 25 UTF-8 lines, for failure messages.
std::string ScreenDump(const Screen& screen);
// Characters of row `row`, columns col .. col + width - 1, as CP437 bytes.
std::string Text(const Screen& screen, int row, int col, int width);
// The first row whose text holds `text`, 0 when none does.
int RowOf(const Screen& screen, const std::string& text);
// Same cells (characters and attributes); on a difference, names the first cell and dumps both.
testing::AssertionResult SameCells(const Screen& expected, const Screen& actual);

} // namespace zorbix::test
