#include <gtest/gtest.h>

#include "platform/ascii.h"

namespace zorbix {
namespace {

// Control codes never reach a terminal; the characters of a UTF-8 name stay whole.
TEST(TerminalSafe, EscapesControlsAndKeepsUtf8Characters)
{
    struct Case {
        std::string in, shown;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"two\nlines", "two\nlines"},
        {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
        {"del\x7f", "del\\x7F"},
        {std::string("\x9b") + "31m", "\\x9B31m"},         // a raw C1 byte
        {std::string("\xC2\x9B") + "31m", "\xC2\\x9B31m"}, // C1 as UTF-8: its control
        {"price 5 \xE2\x82\xAC", "price 5 \xE2\x82\xAC"},  // its 0x82 is no control
        {"caf\xC3\xA9.SCR", "caf\xC3\xA9.SCR"},
        {"\xE2\x82", "\xE2\\x82"}, // cut short: byte by byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(TerminalSafe(c.in), c.shown);
    }
}

} // namespace
} // namespace zorbix
