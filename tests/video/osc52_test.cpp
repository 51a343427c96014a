/*
 * Checks the clipboard escape sequence and the filtering of keys by reader. The first two tests
 * call free functions on fixed inputs; the last drives one ScriptedKeyboard whose own-keys switch
 * is flipped between reads, so its steps depend on order.
 */
#include "video/osc52.h"

#include <gtest/gtest.h>

#include "support/scripted_keyboard.h"
#include "video/keyboard.h"

namespace zorbix {
namespace {

TEST(Osc52, Base64PadsTheLastGroup)
{
    struct Case {
        std::string in, out;
    };
    // Input lengths leave remainders of 0, 1 and 2 bytes. The last case needs bytes taken as
    // unsigned: a lone 0xFF splits into 63 and 48, giving "/w" and two pads.
    const Case cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
        {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"\xE2\x95\x94\xFF", "4pWU/w=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Base64(c.in), c.out);
    }
}

TEST(Osc52, SequenceAndWhenItIsSent)
{
    // The newline is encoded as the single byte 0x0A: 41 42 0A gives "QUIK", and 43 gives "Qw==".
    EXPECT_EQ(Osc52Sequence("AB\nC"), "\033]52;c;QUIKQw==\a");
    EXPECT_TRUE(Osc52Wanted(true, nullptr));
    EXPECT_TRUE(Osc52Wanted(true, "1"));
    EXPECT_TRUE(Osc52Wanted(true, ""));
    EXPECT_FALSE(Osc52Wanted(true, "0"));
    EXPECT_FALSE(Osc52Wanted(false, nullptr)); // no Ms in the terminal's entry
    EXPECT_FALSE(Osc52Wanted(false, "1"));
}

// The keys a reader hands down reach only its reads; elsewhere a modified arrow is the arrow
// and the other keys are no keys. Keys nobody handed down reach every reader.
TEST(Keyboard, OwnKeysOnlyWhereTheirReaderReads)
{
    const Key own[] = {kCtrlB, kCtrlC, kCtrlV, kCtrlX, kShiftUp, kCtrlLeft};
    struct Case {
        Key decoded;
        std::optional<Key> elsewhere;
    };
    // Shift-Down, Shift-Left, Shift-Right and Ctrl-Right are not in `own`, yet still become plain
    // arrows elsewhere.
    const Case cases[] = {
        {kCtrlB, std::nullopt},  {kCtrlC, std::nullopt}, {kCtrlV, std::nullopt},
        {kCtrlX, std::nullopt},  {kShiftUp, kUp},        {kShiftDown, kDown},
        {kShiftLeft, kLeft},     {kShiftRight, kRight},  {kCtrlLeft, kLeft},
        {kCtrlRight, kRight},    {Char('a'), Char('a')}, {kCtrlE, kCtrlE},
        {kCtrlZ, kCtrlZ},        {kHome, kHome},
    };
    ScriptedKeyboard keys;
    keys.OwnKeys(own);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.decoded.length) << "/" << int(c.decoded.code));
        // The switch must be reset here, since the previous round left it on.
        keys.TakeOwnKeys(false);
        const std::optional<Input> other = keys.ForReader(c.decoded);
        EXPECT_EQ(other ? std::optional<Key>(other->key) : std::nullopt, c.elsewhere);
        keys.TakeOwnKeys(true);
        EXPECT_EQ(keys.ForReader(c.decoded), std::optional<Input>(c.decoded));
    }
    const Mouse drag{Mouse::Action::Drag, 1, 3, 4, false};
    keys.TakeOwnKeys(false);
    EXPECT_EQ(keys.ForReader(drag), std::optional<Input>(drag));
}

} // namespace
} // namespace zorbix
