// Mouse reports as terminals send them, in the SGR and in the legacy encoding, and the double
// click rule.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/scripted_keyboard.h"
#include "video/key_decoder.h"
#include "video/keyboard.h"
#include "video/mouse.h"

namespace zorbix {

// Readable failures.
void PrintTo(const Input& input, std::ostream* out)
{
    // The flag tells which half of the Input counts. Numbers are cast to int because a byte-sized
    // integer would be streamed as a character.
    if (!input.is_mouse) {
        *out << "key " << int(input.key.length) << "," << int(input.key.code);
        return;
    }
    const Mouse& m = input.mouse;
    *out << "mouse action " << int(m.action) << " button " << int(m.button) << " at " << m.row
         << "," << m.col << (m.double_click ? " double" : "");
}

namespace {

using Action = Mouse::Action;

// Returns keys and mouse reports in the order they arrived. The unnamed namespace keeps it apart
// from the helper of the same name in the key tests, which returns keys alone.
std::vector<Input> Decode(const std::string& bytes)
{
    KeyDecoder decoder;
    for (char ch : bytes)
        decoder.Byte(static_cast<uint8_t>(ch));
    decoder.Pause();
    std::vector<Input> inputs;
    while (auto input = decoder.NextInput())
        inputs.push_back(*input);
    return inputs;
}

// Takes the row before the column, the reverse of Sgr and Legacy, so a case for column 5, row 6
// reads Sgr(1, 5, 6) against At(..., 6, 5). Buttons count from 1 for the left one, and 0 means
// none. The double click flag stays false, as the decoder does not set it.
Input At(Action action, int button, int row, int col)
{
    return Mouse{action, static_cast<uint8_t>(button), row, col, false};
}

// Sgr(2, 5, 6, 'm') gives "\x1b[<2;5;6m", the right button released at column 5, row 6. The final
// byte alone tells a press from a release.
std::string Sgr(int b, int col, int row, char final_byte = 'M')
{
    return "\x1b[<" + std::to_string(b) + ";" + std::to_string(col) + ";" + std::to_string(row) +
           final_byte;
}

// Legacy: "ESC [ M" and three bytes, each the value plus 32.
std::string Legacy(int b, int col, int row)
{
    // A byte ends at 255, so 223 is the highest position that fits; callers must stay within it,
    // as the cast would wrap a larger one.
    return std::string("\x1b[M") + static_cast<char>(b + 32) + static_cast<char>(col + 32) +
           static_cast<char>(row + 32);
}

TEST(MouseDecoder, SgrReports)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Input> inputs;
    };
    // The low two bits of the first number pick the button; 4, 8 and 16 are shift, meta and ctrl,
    // 32 marks motion and 64 the wheel. So 64 + 16 is still wheel up, and 35 is motion with no
    // button. Positions count from 1, which is why column or row 0 yields nothing. Malformed
    // reports must be consumed up to their final byte: after the overlong one only the x may come
    // out.
    const std::vector<Case> cases = {
        {"left press", Sgr(0, 1, 1), {At(Action::Press, 1, 1, 1)}},
        {"left release", Sgr(0, 1, 1, 'm'), {At(Action::Release, 1, 1, 1)}},
        {"middle", Sgr(1, 5, 6), {At(Action::Press, 2, 6, 5)}},
        {"right", Sgr(2, 5, 6), {At(Action::Press, 3, 6, 5)}},
        {"right release", Sgr(2, 5, 6, 'm'), {At(Action::Release, 3, 6, 5)}},
        {"wheel up", Sgr(64, 10, 3), {At(Action::WheelUp, 0, 3, 10)}},
        {"wheel down", Sgr(65, 10, 3), {At(Action::WheelDown, 0, 3, 10)}},
        {"wheel with ctrl", Sgr(64 + 16, 10, 3), {At(Action::WheelUp, 0, 3, 10)}},
        {"horizontal wheel ignored", Sgr(66, 10, 3) + Sgr(67, 10, 3), {}},
        {"extra buttons ignored", Sgr(128, 10, 3) + Sgr(129, 10, 3), {}},
        {"a drag with the left button", Sgr(32, 10, 3), {At(Action::Drag, 1, 3, 10)}},
        {"motion without a button, or with another, ignored",
         Sgr(35, 11, 3) + Sgr(33, 11, 3) + Sgr(34, 11, 3),
         {}},
        {"shift, meta and ctrl do not matter",
         Sgr(4, 2, 2) + Sgr(8, 2, 2) + Sgr(16, 2, 2),
         {At(Action::Press, 1, 2, 2), At(Action::Press, 1, 2, 2), At(Action::Press, 1, 2, 2)}},
        {"bottom right of the surface", Sgr(0, 80, 25), {At(Action::Press, 1, 25, 80)}},
        {"beyond column 95", Sgr(0, 96, 4), {At(Action::Press, 1, 4, 96)}},
        {"beyond column 223",
         Sgr(0, 224, 4) + Sgr(0, 1000, 300),
         {At(Action::Press, 1, 4, 224), At(Action::Press, 1, 300, 1000)}},
        {"column 0 is no cell", Sgr(0, 0, 4) + Sgr(0, 4, 0), {}},
        {"too few numbers", "\x1b[<0;5M", {}},
        {"too many numbers", "\x1b[<0;5;6;7M", {}},
        {"an empty number", "\x1b[<0;;6M", {}},
        {"not digits", "\x1b[<=;5;6M\x1b[<0;5:1;6M", {}},
        {"another final byte", "\x1b[<0;5;6~\x1b[<0;5;6A", {}},
        {"an overlong report is read to its end", "\x1b[<0;1234567890123456;5Mx", {Char('x')}},
        {"among keys",
         "a" + Sgr(0, 3, 4) + "b\x1b[A",
         {Char('a'), At(Action::Press, 1, 4, 3), Char('b'), kUp}},
        {"keypad Enter is still Enter", "\x1bOM", {kEnter}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.bytes), c.inputs);
    }
}

TEST(MouseDecoder, LegacyReports)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Input> inputs;
    };
    // Code 3 is a release that does not say which button, hence button 0. Column 95 is sent as
    // 127, which alone would be Backspace, and column 96 as 128, so the three bytes must be taken
    // raw before any key or UTF-8 decoding. The string with a zero byte is given its length of 6,
    // since it would otherwise end at that byte.
    const std::vector<Case> cases = {
        {"left press", Legacy(0, 1, 1), {At(Action::Press, 1, 1, 1)}},
        {"middle and right",
         Legacy(1, 7, 8) + Legacy(2, 7, 8),
         {At(Action::Press, 2, 8, 7), At(Action::Press, 3, 8, 7)}},
        {"release says no button", Legacy(3, 7, 8), {At(Action::Release, 0, 8, 7)}},
        {"wheel",
         Legacy(64, 7, 8) + Legacy(65, 7, 8),
         {At(Action::WheelUp, 0, 8, 7), At(Action::WheelDown, 0, 8, 7)}},
        {"a drag with the left button", Legacy(32, 7, 8), {At(Action::Drag, 1, 8, 7)}},
        {"motion without a button ignored", Legacy(35, 7, 8), {}},
        {"bottom right of the surface", Legacy(0, 80, 25), {At(Action::Press, 1, 25, 80)}},
        {"column 95 is byte 127", Legacy(0, 95, 2), {At(Action::Press, 1, 2, 95)}},
        {"beyond column 95: bytes above 127, not UTF-8",
         Legacy(0, 96, 2) + Legacy(0, 200, 2),
         {At(Action::Press, 1, 2, 96), At(Action::Press, 1, 2, 200)}},
        {"the last column the encoding has", Legacy(0, 223, 2), {At(Action::Press, 1, 2, 223)}},
        {"out of range positions sent as 0", std::string("\x1b[M\x20\x00\x22", 6), {}},
        {"followed by typing",
         Legacy(0, 3, 3) + "xy",
         {At(Action::Press, 1, 3, 3), Char('x'), Char('y')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.bytes), c.inputs);
    }
}

TEST(MouseDecoder, KeyReadersPassOverTheMouse)
{
    KeyDecoder decoder;
    // Each report here is complete, so no pause is needed before reading.
    for (char ch : Sgr(0, 3, 4) + "x" + Legacy(0, 3, 4) + Sgr(64, 3, 4))
        decoder.Byte(static_cast<uint8_t>(ch));
    EXPECT_EQ(decoder.Next(), Char('x'));
    EXPECT_EQ(decoder.Next(), std::nullopt);
    // The wheel report that followed the x is gone too: Next discards the reports it passes over
    // rather than leaving them for NextInput.
    EXPECT_TRUE(decoder.Empty());

    ScriptedKeyboard keys;
    Screen screen;
    keys.Push(LeftClick(3, 4));
    keys.Push(Char('y'));
    keys.Push(WheelDown(3, 4));
    EXPECT_EQ(keys.Read(screen), Char('y'));
    // Only the wheel report is left in the script, so Read passes over it and runs into the end.
    EXPECT_THROW(keys.Read(screen), ScriptEnd);
}

TEST(MouseDecoder, ReportStartMatchedByTheTerminalLibrary)
{
    KeyDecoder decoder;
    // True announces an SGR report, whose numbers follow as text up to the M; false, below,
    // announces a legacy one, of which exactly three raw bytes are still to come.
    decoder.MousePrefix(true);
    for (char ch : std::string("0;12;7M"))
        decoder.Byte(static_cast<uint8_t>(ch));
    decoder.MousePrefix(false);
    // 0x20 is button code 0, 0x90 is 144 - 32 = column 112, and 0x25 is 37 - 32 = row 5. The z
    // after them is a key again.
    for (char ch : std::string("\x20\x90\x25"))
        decoder.Byte(static_cast<uint8_t>(ch));
    decoder.Byte('z');
    EXPECT_EQ(decoder.NextInput(), At(Action::Press, 1, 7, 12));
    EXPECT_EQ(decoder.NextInput(), At(Action::Press, 1, 5, 112));
    EXPECT_EQ(decoder.NextInput(), Input(Char('z')));
    EXPECT_EQ(decoder.NextInput(), std::nullopt);
}

TEST(DoubleClicks, SecondLeftPressOnTheSameCellSoonAfter)
{
    using std::chrono::milliseconds;
    struct Step {
        Mouse mouse;
        int at_ms;
        bool double_click;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Mouse release{Action::Release, 1, 5, 5, false};
    const Mouse right{Action::Press, 3, 5, 5, false};
    // The limit of 400 ms is inclusive. A double click uses up its pair, so a third press 100 ms
    // later is single again and can begin the next pair. A press that comes too late takes the
    // place of the first: 1100 pairs with 1000, not with 0. A release in between does not break a
    // pair.
    const std::vector<Case> cases = {
        {"quick pair",
         {{LeftClick(5, 5), 0, false}, {release, 50, false}, {LeftClick(5, 5), 150, true}}},
        {"at the interval", {{LeftClick(5, 5), 0, false}, {LeftClick(5, 5), 400, true}}},
        {"too slow", {{LeftClick(5, 5), 0, false}, {LeftClick(5, 5), 401, false}}},
        {"another column", {{LeftClick(5, 5), 0, false}, {LeftClick(5, 6), 100, false}}},
        {"another row", {{LeftClick(5, 5), 0, false}, {LeftClick(6, 5), 100, false}}},
        {"a third press starts again",
         {{LeftClick(5, 5), 0, false},
          {LeftClick(5, 5), 100, true},
          {LeftClick(5, 5), 200, false},
          {LeftClick(5, 5), 300, true}}},
        {"other buttons are never double",
         {{right, 0, false}, {right, 100, false}, {LeftClick(5, 5), 200, false}}},
        {"a slow first pair, then a quick one",
         {{LeftClick(5, 5), 0, false},
          {LeftClick(5, 5), 1000, false},
          {LeftClick(5, 5), 1100, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One object serves all steps of a case, because it remembers the earlier press, and a new
        // one for each case keeps a press from pairing with the case before.
        DoubleClicks clicks;
        // Time is made up from a fixed origin instead of read from the clock, so the 400 and 401
        // ms cases are exact.
        const DoubleClicks::Clock::time_point start{};
        for (const Step& step : c.steps) {
            // Mark writes its verdict into the report it is given, so it gets a copy and the
            // expected step stays untouched.
            Mouse m = step.mouse;
            clicks.Mark(m, start + milliseconds(step.at_ms));
            EXPECT_EQ(m.double_click, step.double_click) << step.at_ms;
        }
    }
}

} // namespace
} // namespace zorbix
