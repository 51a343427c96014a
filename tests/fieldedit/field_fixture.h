// In-memory cells with a scripted keyboard, a patterned background to show what a field or
// dialog leaves behind, and a record of what the screen showed at each key read.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "fieldedit/edit_format.h"
#include "support/screen_text.h"
#include "support/scripted_keyboard.h"
#include "video/cells.h"
#include "video/console.h"
#include "video/keyboard.h"

namespace zorbix::test {

// Every exit key allowed (F10 only ends AlphaEdit).
constexpr ExitKeys kEveryExit{.up = true,
                              .pg_up = true,
                              .down = true,
                              .pg_dn = true,
                              .enter = true,
                              .tab = true,
                              .esc = true,
                              .f10 = true};
// The flags of Up, PgUp, Down, PgDn, Enter, Tab, Esc and F10, in the order of their exit
// codes.
constexpr bool ExitKeys::*kExitFlags[] = {&ExitKeys::up,    &ExitKeys::pg_up, &ExitKeys::down,
                                          &ExitKeys::pg_dn, &ExitKeys::enter, &ExitKeys::tab,
                                          &ExitKeys::esc,   &ExitKeys::f10};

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

    // The help box as `help` shows it: its top-left corner at (6, left), `title` on row 8
    // from title_col, the five key lines on rows 10-14 from left + 2 in white on red, and
    // "Press any key to continue" on row 16 from press_col.
    static void ExpectHelpBox(const Screen& help, int left, const std::string& title, int title_col,
                              const std::vector<std::string>& lines, int press_col)
    {
        EXPECT_EQ(Text(help, 6, left, 1), "\xDA");
        EXPECT_EQ(Text(help, 8, title_col, static_cast<int>(title.size())), title);
        for (size_t i = 0; i < lines.size(); ++i) {
            const int row = 10 + static_cast<int>(i);
            EXPECT_EQ(Text(help, row, left + 2, static_cast<int>(lines[i].size())), lines[i]);
            EXPECT_EQ(help.At(row, left + 2).attr, Attribute(15, 4));
        }
        EXPECT_EQ(Text(help, 16, press_col, 25), "Press any key to continue");
    }

    Screen screen;
    ScriptedKeyboard keys;
    Console console{screen, keys};
    std::vector<Screen> reads; // the screen at each key read, cursor included
};

} // namespace zorbix::test
