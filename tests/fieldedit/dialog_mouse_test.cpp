// Field editors and dialogs take no mouse: clicks among the keys change nothing.
#include <array>
#include <gtest/gtest.h>

#include "fieldedit/dialog_box.h"
#include "fieldedit/edit_format.h"
#include "support/screen_text.h"
#include "support/scripted_keyboard.h"
#include "video/cells.h"
#include "video/console.h"
#include "video/keyboard.h"

namespace zorbix::test {
namespace {

// The editor's Save dialog over a patterned screen, run on `script`.
struct SaveDialog {
    explicit SaveDialog(const std::vector<Input>& script)
    {
        for (int row = 1; row <= kScreenRows; ++row)
            pnc(screen, std::string(80, static_cast<char>('a' + row)), row, 1, row % 16, row % 8);
        before = screen;
        keys.on_read = [this](const Screen& s) { reads.push_back(s); };
        for (const Input& input : script)
            keys.Push(input);
        const std::string lines[] = {"Save this Screen as ...", ""};
        const DialogAnswer answer = DialogBox(console,
                                              {.lines_above = 2,
                                               .field_length = 8,
                                               .frame = {0, 7},
                                               .text = {0, 7},
                                               .placement = Placement::Centre},
                                              lines, "MYSCR", "########");
        ans = answer.text;
        exk = answer.exit;
    }
    Screen screen, before;
    ScriptedKeyboard keys;
    Console console{screen, keys};
    std::vector<Screen> reads;
    std::string ans;
    FieldExit exk = FieldExit::None;
};

TEST(DialogMouse, ClicksAmongTheKeysChangeNothing)
{
    const SaveDialog plain({Char('a'), kLeft, Char('b'), kRight, Char('c'), kEnter});
    const SaveDialog mouse({LeftClick(13, 40), Char('a'), DoubleClick(13, 36), kLeft,
                            WheelUp(13, 36), Mouse{Mouse::Action::Press, 3, 2, 2}, Char('b'),
                            LeftClick(1, 1), kRight, LeftClick(13, 37), Char('c'), kEnter});
    EXPECT_EQ(mouse.keys.Left(), 0u);
    EXPECT_EQ(mouse.ans, plain.ans);
    EXPECT_EQ(mouse.ans, "B C"); // the first key empties the field, b types over a
    EXPECT_EQ(mouse.exk, FieldExit::Enter);
    EXPECT_TRUE(SameCells(mouse.before, mouse.screen));
    // each key found the screen and the cursor as it does without the mouse
    const size_t key_reads[] = {1, 3, 6, 8, 10, 11};
    ASSERT_EQ(plain.reads.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SameCells(plain.reads[i], mouse.reads.at(key_reads[i])));
        EXPECT_EQ(plain.reads[i].cursor, mouse.reads.at(key_reads[i]).cursor);
    }
}

} // namespace
} // namespace zorbix::test
