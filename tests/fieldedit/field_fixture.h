// In-memory cells with a scripted keyboard, a patterned background to show what a field or
// dialog leaves behind, and a record of what the screen showed at each key read.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/screen_text.h"
#include "video/cells.h"
#include "video/console.h"
#include "video/keyboard.h"

namespace zorbix::test {

class FieldTest : public testing::Test {
  protected:
    FieldTest()
    {
        for (int row = 1; row <= kScreenRows; ++row) {
            std::string text;
            for (int col = 1; col <= kScreenCols; ++col)
                text += static_cast<char>('a' + (row + col) % 26);
            pnc(screen, text, row, 1, row % 16, (row / 3) % 8);
        }
        keys.on_read = [this](const Screen& s) { reads.push_back(s); };
    }

    // The cells of a field as they were shown at read `index`.
    std::string Shown(size_t index, int row, int col, int width) const
    {
        return Text(reads.at(index), row, col, width);
    }

    Screen screen;
    ScriptedKeyboard keys;
    Console console{screen, keys};
    std::vector<Screen> reads; // the screen at each key read, cursor included
};

} // namespace zorbix::test
