/*
 * Checks how Console prints at the cursor, wraps, clears the screen and reads scripted keys. Each
 * test builds its own Screen and keyboard and hands both to the Console, so results can be read
 * straight from the screen's cells and cursor.
 */
#include "video/console.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"
#include "support/scripted_keyboard.h"
#include "video/cells.h"

namespace zorbix {
namespace {

TEST(Console, PrintWritesInCurrentColoursAndAdvances)
{
    Screen screen;
    ScriptedKeyboard keys;
    Console console(screen, keys);
    console.Color(0, 7);
    console.Locate(25, 78);
    console.Print("abcd");
    EXPECT_EQ(test::Text(screen, 25, 78, 3), "abc"); // no scrolling: the rest is dropped
    EXPECT_EQ(screen.At(25, 78).attr, 0x70);
    console.Locate(3, 80);
    // The x fills column 80, so the y wraps to row 4, column 1, and the cursor ends one past it.
    console.Print("xy");
    EXPECT_EQ(screen.At(3, 80).ch, 'x');
    EXPECT_EQ(screen.At(4, 1).ch, 'y');
    EXPECT_EQ(screen.cursor.row, 4);
    EXPECT_EQ(screen.cursor.col, 2);
    EXPECT_EQ(console.CharAt(4, 1), 'y');
    // Row 0 is off the screen; reading there gives a blank.
    EXPECT_EQ(console.CharAt(0, 1), 32);
}

TEST(Console, ClsUsesCurrentColoursAndGoesHome)
{
    Screen screen;
    ScriptedKeyboard keys;
    Console console(screen, keys);
    console.Color(7, 1);
    console.Locate(5, 5);
    console.Cls();
    for (const Cell& cell : screen.cells)
        EXPECT_EQ(cell, (Cell{32, 0x17}));
    EXPECT_EQ(screen.cursor.row, 1);
    EXPECT_EQ(screen.cursor.col, 1);
}

TEST(Console, ReadKeyThrowsWhenScriptRunsOut)
{
    Screen screen;
    ScriptedKeyboard keys;
    Console console(screen, keys);
    keys.Script({kF1});
    EXPECT_EQ(console.ReadKey(), kF1);
    EXPECT_THROW(console.ReadKey(), ScriptEnd);
}

} // namespace
} // namespace zorbix
