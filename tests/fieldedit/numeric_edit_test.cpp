/*
 * Drives NumericEdit with scripted keys and checks the field at each key read, the returned
 * number, the exit code, the cursor and the colours. Digits enter at the right end and push the
 * number left across a fixed point. Edit queues the keys, places the cursor and calls Numeric with
 * all exit flags of kEveryExit, except that Esc can be switched off; Numeric runs the editor and
 * keeps the text and the exit for later checks. Because the fixture records the screen before a
 * key acts, the first read shows the aligned starting value.
 */
#include "fieldedit/numeric_edit.h"

#include <gtest/gtest.h>

#include "field_fixture.h"
#include "fieldedit/edit_format.h"

namespace zorbix::test {
namespace {

constexpr int kRow = 5, kCol = 10;
class NumericEditTest : public FieldTest {
  protected:
    // Edits with every exit flag set; the keys must end with an exit key.
    std::string Edit(std::string start, const std::string& format, std::initializer_list<Key> k,
                     bool esc_exit = true)
    {
        // Script adds to the keys already waiting, so a test may queue its own beforehand and pass
        // an empty list.
        keys.Script(k);
        console.Locate(kRow, kCol);
        ExitKeys exits = kEveryExit;
        // Switched off, Esc restores the number without ending the edit.
        exits.esc = esc_exit;
        return Numeric({.colors = {15, 1}}, start, format, exits);
    }
    // The entry's text, also kept in `value`, with the exit in `exk`.
    std::string Numeric(const FieldLook& look, const std::string& start, const std::string& format,
                        const ExitKeys& exits)
    {
        const FieldEntry entry = NumericEdit(console, look, start, format, exits);
        // Here value is the returned text, not the padded display string.
        value = entry.text;
        exk = entry.exit;
        return entry.text;
    }
    std::string value;
    FieldExit exk = FieldExit::None;
};

// The number moves as a row of digits under a fixed point: 5, 3, 7 show .05, .53 and 5.37, and Del
// on 5.37 shifts back to .53. After Right, 5 is added to 12.00 instead of replacing it, so 1200
// becomes 12005, shown as 120.05.
TEST_F(NumericEditTest, DigitsEnterAtTheRightAndPushTheNumberLeft)
{
    struct Case {
        const char* what;
        std::string start, format;
        std::vector<Key> keys;          // Enter follows
        // One entry more than keys, because the first is the field before any key and the last is
        // what Enter finds.
        std::vector<std::string> shown; // the field at each read
        std::string result;
    };
    const Key k5 = Char('5'), k3 = Char('3'), k7 = Char('7'), minus = Char('-');
    // Some rules show only in single cases. Minus starts a new number at any time, even after
    // digits. With one decimal the result gets a leading zero, 0.5, though the field shows .5;
    // with two decimals .05 stays as it is. In 19.99 a first digit 2 is refused, since the format
    // starts with 1, and the 1 after it is taken. F10 does nothing even with its flag set.
    const Case cases[] = {
        {"5, 3, 7",
         "",
         "9999.99",
         {k5, k3, k7},
         {"    .00", "    .05", "    .53", "   5.37"},
         "5.37"},
        {"untouched empty field", "", "9999.99", {}, {"    .00"}, ".00"},
        {"first digit replaces the number",
         "12.00",
         "9999.99",
         {k5},
         {"  12.00", "    .05"},
         ".05"},
        {"after Right a digit is appended",
         "12.00",
         "9999.99",
         {kRight, k5},
         {"  12.00", "  12.00", " 120.05"},
         "120.05"},
        {"Del on 5.37", "5.37", "9999.99", {kDel}, {"   5.37", "    .53"}, ".53"},
        {"Del on .05", ".05", "9999.99", {kDel}, {"    .05", "    .00"}, ".00"},
        {"minus then 5",
         "12.00",
         "9999.99",
         {minus, k5},
         {"  12.00", "   -.00", "   -.05"},
         "-.05"},
        {"minus then 5, 3, 7",
         "",
         "9999.99",
         {minus, k5, k3, k7},
         {"    .00", "   -.00", "   -.05", "   -.53", "  -5.37"},
         "-5.37"},
        {"minus starts a new number after digits",
         "",
         "9999.99",
         {k5, minus, k3},
         {"    .00", "    .05", "   -.00", "   -.03"},
         "-.03"},
        {"Backspace, point and letters do nothing",
         "12.00",
         "9999.99",
         {kBackspace, Char('.'), Char('a')},
         {"  12.00", "  12.00", "  12.00", "  12.00"},
         "12.00"},
        {"Ctrl-E erases to zeros",
         "12.34",
         "9999.99",
         {kCtrlE, k5},
         {"  12.34", "    .00", "    .05"},
         ".05"},
        {"a full field takes no more digits",
         "",
         "9999.99",
         {Char('1'), Char('2'), Char('3'), Char('4'), k5, Char('6'), k7, Char('8')},
         {"    .00", "    .01", "    .12", "   1.23", "  12.34", " 123.45", "1234.56", "1234.56",
          "1234.56"},
         "1234.56"},
        {"one decimal: .5 returns 0.5", ".5", "999.9", {}, {"   .5"}, "0.5"},
        {"no point in the format", "42", "9999", {k7, k5}, {"  42", "   7", "  75"}, "75"},
        {"a digit of the format caps the first digit",
         "",
         "19.99",
         {Char('2'), Char('1')},
         {"  .00", "  .00", "  .01"},
         ".01"},
        {"other extended keys do nothing",
         "5.37",
         "9999.99",
         {kLeft, kHome, kEnd, kIns, kF10, kF2},
         {"   5.37", "   5.37", "   5.37", "   5.37", "   5.37", "   5.37", "   5.37"},
         "5.37"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reads.clear();
        for (Key key : c.keys)
            keys.Push(key);
        keys.Push(kEnter);
        // The keys are queued above, so the list passed here is empty.
        const std::string result = Edit(c.start, c.format, {});
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(value, c.result);
        EXPECT_EQ(exk, FieldExit::Enter);
        // ASSERT stops the test here, since the loop below needs one read for each expected text.
        ASSERT_EQ(reads.size(), c.shown.size()) << "one read per key";
        for (size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_EQ(Shown(i, kRow, kCol, static_cast<int>(c.format.size())), c.shown[i])
                << "read " << i;
    }
}

// The start is fitted around the point of the format: 1234.5 in 999.99 loses its leading 1 and
// gains a zero, giving 234.50. Surplus decimals are cut, so 5.375 shows 5.37, and a format without
// a point drops the point and all after it.
TEST_F(NumericEditTest, StartingValueIsCutAndAlignedOnThePoint)
{
    struct Case {
        std::string start, format, shown;
    };
    const Case cases[] = {
        {"5.375", "9999.99", "   5.37"}, // cut, not rounded
        {"1234.5", "999.99", "234.50"},  // dropped from the left
        {"42", "9999.99", "  42.00"},    {"", "9999.99", "    .00"}, {"-5.3", "9999.99", "  -5.30"},
        {"  7.1  ", "99.9", " 7.1"},     {"123456", "9999", "3456"}, {"12.9", "9999", "  12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + " in " + c.format);
        reads.clear();
        Edit(c.start, c.format, {kEnter});
        // Read 0 comes before Enter acts, so it shows the start as the editor laid it out.
        EXPECT_EQ(Shown(0, kRow, kCol, static_cast<int>(c.format.size())), c.shown);
    }
}

// Esc returns the start as aligned to the format, so 5.3 comes back as 5.30.
TEST_F(NumericEditTest, EscPutsBackTheAlignedStart)
{
    EXPECT_EQ(Edit("5.3", "9999.99", {Char('7'), Char('1'), kEsc}), "5.30");
    EXPECT_EQ(exk, FieldExit::Esc);

    // Without its flag Esc only restores; digits then append to the restored number.
    reads.clear();
    // After the restoring Esc the next digit no longer replaces the number: 5.30 followed by 1
    // becomes 53.01.
    EXPECT_EQ(Edit("5.3", "9999.99", {Char('7'), kEsc, Char('1'), kEnter}, false), "53.01");
    EXPECT_EQ(exk, FieldExit::Enter);
}

// The flagged key comes last, after the six other exit keys and F10, so an exit without its flag
// would leave keys unread. Esc among them restores the start, which is why 1.50 is expected in
// each run.
TEST_F(NumericEditTest, ExitKeysEndOnlyWithTheirFlag)
{
    const Key exits[] = {kUp, kPgUp, kDown, kPgDn, kEnter, kTab, kEsc};
    // Seven, not eight: the last entry of kExitFlags is F10, which does not end this editor and is
    // sent as a key without effect instead.
    for (int set = 0; set < 7; ++set) {
        SCOPED_TRACE(testing::Message() << "flag " << set << " set");
        ExitKeys flags;
        flags.*kExitFlags[set] = true;
        for (int other = 0; other < 7; ++other)
            if (other != set)
                keys.Push(exits[other]); // without their flags: no exit
        keys.Push(kF10);
        keys.Push(exits[set]);
        console.Locate(kRow, kCol);
        Numeric({.colors = {15, 1}}, "1.5", "99.99", flags);
        // The flags stand in the order of the exit codes, and the codes start at 1, hence the + 1.
        EXPECT_EQ(static_cast<int>(exk), set + 1);
        EXPECT_EQ(keys.Left(), 0u);
        EXPECT_EQ(value, "1.50");
    }
}

// Digits enter at the right, so the cursor stays on the seventh cell of 9999.99 at both reads and
// never takes another shape. Afterwards it is hidden at the first cell.
TEST_F(NumericEditTest, CursorIsThinOnTheLastCellAndHiddenAfterwards)
{
    Edit("1.5", "9999.99", {Char('2'), kEnter});
    for (const Screen& s : reads) {
        EXPECT_EQ(s.cursor.row, kRow);
        EXPECT_EQ(s.cursor.col, kCol + 6);
        EXPECT_TRUE(s.cursor.visible);
        EXPECT_EQ(s.cursor.first, 7);
        EXPECT_EQ(s.cursor.last, 7);
    }
    EXPECT_FALSE(screen.cursor.visible);
    EXPECT_EQ(screen.cursor.row, kRow);
    EXPECT_EQ(screen.cursor.col, kCol);
}

// The edit uses 15 on 1, and the field stays behind with the two swapped, 1 on 15.
TEST_F(NumericEditTest, FieldIsEditedInItsColoursAndLeftInReverse)
{
    Edit("1.5", "99.99", {kEnter});
    EXPECT_EQ(reads[0].At(kRow, kCol).attr, Attribute(15, 1));
    EXPECT_EQ(Text(screen, kRow, kCol, 5), " 1.50");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(screen.At(kRow, kCol + i).attr, Attribute(1, 15));
}

TEST_F(NumericEditTest, SaveFlagPutsBackTheCellsUnderTheField)
{
    const Screen before = screen;
    keys.Script({Char('4'), kEnter});
    console.Locate(kRow, kCol);
    EXPECT_EQ(Numeric({.colors = {15, 1}, .save_under = true}, "", "9999.99", {.enter = true}),
              ".04");
    Screen after = screen;
    // The edit moved the cursor; setting it equal keeps the comparison to the cells.
    after.cursor = before.cursor;
    EXPECT_TRUE(SameCells(before, after));
}

// The key after F1 is used up by closing the box, so there are three reads: the field, the box and
// the field again.
TEST_F(NumericEditTest, HelpBoxLinesUpAndTheScreenComesBack)
{
    Edit("5.37", "9999.99", {kF1, Char('x'), kEnter});
    ASSERT_EQ(reads.size(), 3u);
    const Screen& help = reads[1];
    // Nine lines in a box of 57 x 13 from row 6, column 12; lines 3 to 7 from column 14.
    ExpectHelpBox(help, 12, "- NUMERIC EDIT HELP -", 30,
                  {"ESC    - restores edit field.", "ENTER  - accepts entry and exits Edit.",
                   "CTRL E - erases edit field.",
                   "DELETE - deletes char under cursor and shifts right.",
                   "ANY non edit key erases field if first time entry."},
                  28);
    // The box goes and the field is as it was; the key that closed it is not a digit.
    EXPECT_TRUE(SameCells(reads[0], reads[2]));
    EXPECT_EQ(value, "5.37");
}

} // namespace
} // namespace zorbix::test
