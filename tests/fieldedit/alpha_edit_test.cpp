/*
 * Runs AlphaEdit on an in-memory screen with a scripted keyboard and checks the text returned, the
 * display string, the exit code and what the screen showed at each key read. A test queues its
 * keys and places the cursor where the field is to start before it calls the editor, which is
 * given no position and goes on until a key whose exit flag is set. Edit does this for a list of
 * keys and hands over to Alpha, which leaves the display string and the exit in the fixture, where
 * the next edit overwrites them. The last test runs NumericEdit as well, on a console of its own.
 */
#include "fieldedit/alpha_edit.h"

#include <gtest/gtest.h>

#include "field_fixture.h"
#include "fieldedit/edit_format.h"
#include "fieldedit/numeric_edit.h"
#include "support/scripted_keyboard.h"

namespace zorbix::test {
namespace {

// Rows and columns count from 1, so place n of a format is at column kCol + n - 1.
constexpr int kRow = 7, kCol = 20;
// Google Test builds a new object for each test, so the screen, the queued keys and the reads
// carry over only between edits inside one test.
class AlphaEditTest : public FieldTest {
  protected:
    // Edits with every exit flag set.
    std::string Edit(const std::string& start, const std::string& format, int caseMode,
                     const std::vector<Key>& k)
    {
        // The keyboard hook appends at each read, so the list is emptied here for index 0 to mean
        // this edit's first key.
        reads.clear();
        for (Key key : k)
            keys.Push(key);
        console.Locate(kRow, kCol);
        return Alpha({.colors = {0, 7}}, start, format, caseMode, kEveryExit);
    }
    // The entry's text; the display string and the exit are kept in `value` and `exk`.
    std::string Alpha(const FieldLook& look, const std::string& start, const std::string& format,
                      int caseMode, const ExitKeys& exits)
    {
        // The tables give the mode as a number: 0 leaves letters as typed, 1 makes them upper case
        // and 2 lower case.
        const FieldEntry entry =
            AlphaEdit(console, look, start, format, static_cast<CaseMode>(caseMode), exits);
        value = entry.shown;
        exk = entry.exit;
        return entry.text;
    }
    // One key for each character of `text`, then the keys of `then`, so that a plain call ends the
    // edit with Enter.
    std::vector<Key> Typed(const std::string& text, std::vector<Key> then = {kEnter})
    {
        std::vector<Key> k;
        // The cast keeps a code above 127 from turning negative where char is signed.
        for (char ch : text)
            k.push_back(Char(static_cast<uint8_t>(ch)));
        k.insert(k.end(), then.begin(), then.end());
        return k;
    }
    std::string value; // the display string after the edit
    FieldExit exk = FieldExit::None;
};

TEST_F(AlphaEditTest, KeySequencesPerFormat)
{
    struct Case {
        const char* what;
        std::string start, format;
        int caseMode;
        std::vector<Key> keys; // ending with Enter
        // `display` is as wide as the format, with its literals and padding; `result` has the
        // input characters alone, without the blanks at either end.
        std::string display, result;
    };
    const Key J = Char('J');
    // End goes to the last place of the field, not behind the text: from place 8 three Lefts lead
    // to 5, and Backspace takes the second L of HELLO at 4. A refused key leaves the place as it
    // is, so in 12439 the 4 fails as a day's first digit and 3 and 9 follow the 12. In a full
    // field insert drops the last input character: 0 before 123199 leaves 012319, shown as
    // 01/23/19. Overwriting stays on the last place, so in three places d and then e replace the c
    // of abcde.
    const Case cases[] = {
        {"first character replaces the value",
         "HELLO",
         "########",
         0,
         {J, kEnter},
         "J       ",
         "J"},
        {"after Right a character overwrites",
         "HELLO",
         "########",
         0,
         {kRight, J, kEnter},
         "HJLLO   ",
         "HJLLO"},
        {"Ctrl-E erases and goes to the start",
         "HELLO",
         "########",
         0,
         {kEnd, kCtrlE, Char('x'), kEnter},
         "x       ",
         "x"},
        {"Del removes at the place",
         "HELLO",
         "########",
         0,
         {kRight, kDel, kEnter},
         "HLLO    ",
         "HLLO"},
        {"Backspace removes before the place",
         "HELLO",
         "########",
         0,
         {kEnd, kLeft, kLeft, kLeft, kBackspace, kEnter},
         "HELO    ",
         "HELO"},
        {"Ctrl-Backspace deletes at #",
         "HELLO",
         "#####",
         0,
         {kEnd, kCtrlBackspace, kEnter},
         "HELO ",
         "HELO"},
        {"Backspace at the first place does nothing",
         "HELLO",
         "#####",
         0,
         {kHome, kBackspace, kEnter},
         "HELLO",
         "HELLO"},
        {"2 refused at the first place of a month",
         "",
         "19/39/99",
         0,
         {Char('2'), Char('1'), kEnter},
         "1 /  /  ",
         "1"},
        {"0, 1 and / pass at the first place",
         "",
         "19/39/99",
         0,
         {Char('/'), kHome, Char('0'), kHome, Char('1'), kEnter},
         "1 /  /  ",
         "1"},
        {"slashes are skipped while typing", "", "19/39/99", 0, Typed("123199"), "12/31/99",
         "123199"},
        {"the day's first place allows 0-3", "", "19/39/99", 0, Typed("12439"), "12/39/  ", "1239"},
        {"Backspace skips the slashes",
         "123199",
         "19/39/99",
         0,
         {kEnd, kBackspace, kBackspace, kEnter},
         "12/39/  ",
         "1239"},
        {"insert moves the input characters across literals",
         "123199",
         "19/39/99",
         0,
         {kIns, Char('0'), kEnter},
         "01/23/19",
         "012319"},
        {"Y/N answer upper-cased", "", "Y/N:*", 1, Typed("y"), "Y/N:Y", "Y"},
        {"Y/N refuses other letters", "", "Y/N:*", 1, Typed("xa1"), "Y/N: ", ""},
        {"Backspace does nothing at *", "N", "Y/N:*", 1, {kBackspace, kEnter}, "Y/N:N", "N"},
        {"M/F answer", "", "||", 0, Typed("mxF"), "mF", "mF"},
        {"@ takes letters and blanks only", "", "@@@@", 0, Typed("a1 -b"), "a b ", "a b"},
        {"Backspace works at @", "ABC", "@@@@", 0, {kEnd, kBackspace, kEnter}, "AB  ", "AB"},
        {"~ takes nothing", "", "~", 0, Typed("ab "), " ", ""},
        {"lower-case mode", "", "######", 2, Typed("AbC1"), "abc1  ", "abc1"},
        {"typed letters stay in mode 0", "", "######", 0, Typed("AbC"), "AbC   ", "AbC"},
        {"overwrite keeps replacing the last character", "", "###", 0, Typed("abcde"), "abe",
         "abe"},
        {"insert in a full field loses the last character",
         "ABCD",
         "####",
         0,
         {kIns, Char('X'), kEnter},
         "XABC",
         "XABC"},
        {"insert pulls the text ahead of the place left",
         "  AB",
         "######",
         0,
         {kRight, kRight, kIns, Char('x'), kEnter},
         "xAB   ",
         "xAB"},
        {"result is trimmed", "  AB  ", "######", 0, {kEnter}, "  AB  ", "AB"},
        {"result leaves out the literals",
         "123456789",
         "999-99-9999",
         0,
         {kEnter},
         "123-45-6789",
         "123456789"},
        {"a value longer than the field is cut",
         "ABCDEFGHIJ",
         "########",
         0,
         {kEnter},
         "ABCDEFGH",
         "ABCDEFGH"},
        {"F10 and others without effect",
         "AB",
         "####",
         0,
         {kF2, Char(1), Char(200), kEnter},
         "AB  ",
         "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string result = Edit(c.start, c.format, c.caseMode, c.keys);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(value, c.display);
        // The cells are read back too, since the returned display string alone would not show that
        // the field was painted.
        EXPECT_EQ(Text(screen, kRow, kCol, static_cast<int>(c.format.size())), c.display);
        EXPECT_EQ(exk, FieldExit::Enter);
        // An empty queue shows that no earlier key of the script ended the edit, though each exit
        // key has its flag set here.
        EXPECT_EQ(keys.Left(), 0u);
    }
}

// Inserting at the last place has no room to push a character into, so X is dropped with one beep
// and ABCD stays.
TEST_F(AlphaEditTest, InsertOnTheLastPositionBeeps)
{
    // Beeps are counted as a difference from here, so the total before the edit does not matter.
    const int bells = screen.bells;
    EXPECT_EQ(Edit("ABCD", "####", 0, {kEnd, kIns, Char('X'), kEnter}), "ABCD");
    EXPECT_EQ(screen.bells, bells + 1);
    // Overwrite there does not beep.
    EXPECT_EQ(Edit("ABCD", "####", 0, {kEnd, Char('X'), kEnter}), "ABCX");
    EXPECT_EQ(screen.bells, bells + 1);
}

TEST_F(AlphaEditTest, EscRestoresTheStartingValue)
{
    // Ctrl-E and two letters have already changed the field when Esc comes, so HELLO can only be
    // the starting value put back.
    EXPECT_EQ(Edit("HELLO", "########", 0, {kCtrlE, Char('a'), Char('b'), kEsc}), "HELLO");
    EXPECT_EQ(exk, FieldExit::Esc);
    EXPECT_EQ(value, "HELLO   ");

    // Without its flag Esc restores and goes back to the first place.
    reads.clear();
    // The a replaces the whole value and Esc brings HELLO back. J then types over the H, giving
    // JELLO and not J, so a restored value is no longer erased by the next character.
    keys.Script({Char('a'), kEsc, Char('J'), kEnter});
    console.Locate(kRow, kCol);
    EXPECT_EQ(Alpha({.colors = {0, 7}}, "HELLO", "#####", 0, {.enter = true}), "JELLO");
    EXPECT_EQ(exk, FieldExit::Enter);
}

TEST_F(AlphaEditTest, ExitKeysEndOnlyWithTheirFlag)
{
    // The keys, the codes below and kExitFlags are matched by index, so all three must keep the
    // same order.
    const Key exits[] = {kUp, kPgUp, kDown, kPgDn, kEnter, kTab, kEsc, kF10};
    const FieldExit codes[] = {FieldExit::Up,    FieldExit::PgUp, FieldExit::Down, FieldExit::PgDn,
                               FieldExit::Enter, FieldExit::Tab,  FieldExit::Esc,  FieldExit::F10};
    // Each round sets one flag, sends the seven other exit keys first and the flagged one last.
    // The edit has to pass over all seven without changing AB.
    for (int set = 0; set < 8; ++set) {
        SCOPED_TRACE(testing::Message() << "flag " << set << " set");
        ExitKeys flags;
        flags.*kExitFlags[set] = true;
        for (int other = 0; other < 8; ++other)
            if (other != set)
                keys.Push(exits[other]);
        keys.Push(exits[set]);
        console.Locate(kRow, kCol);
        const std::string result = Alpha({.colors = {0, 7}}, "AB", "####", 0, flags);
        EXPECT_EQ(exk, codes[set]);
        // A key left over would mean that one without its flag had ended the edit.
        EXPECT_EQ(keys.Left(), 0u);
        EXPECT_EQ(result, "AB");
    }
}

TEST_F(AlphaEditTest, CursorSkipsLiteralsAndShowsTheMode)
{
    // (999) 999-9999: input places 2-4, 7-9, 11-14.
    Edit("5551234567", "(999) 999-9999", 0,
         {kRight, kRight, kRight, kLeft, kEnd, kHome, kIns, kLeft, kEnter});
    // The places at each read, which happens before its key takes effect: the start at 2, Right to
    // 3, 4 and over the literals to 7, Left back to 4, End to 14, Home to 2, then Ins and a Left
    // at the first place, which both stay at 2.
    const int expected_cols[] = {2, 3, 4, 7, 4, 14, 2, 2, 2};
    ASSERT_EQ(reads.size(), 9u);
    for (size_t i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "read " << i);
        const Cursor& c = reads[i].cursor;
        EXPECT_EQ(c.row, kRow);
        EXPECT_EQ(c.col, kCol + expected_cols[i] - 1);
        EXPECT_TRUE(c.visible);
        // Ins is the key taken at read 6, so the taller cursor, 0 to 15 in place of 7 to 7, shows
        // from read 7 on.
        const bool insert = i >= 7;
        EXPECT_EQ(c.first, insert ? 0 : 7);
        EXPECT_EQ(c.last, insert ? 15 : 7);
    }
    // After the edit the cursor is hidden and back at the first column of the field.
    EXPECT_FALSE(screen.cursor.visible);
    EXPECT_EQ(screen.cursor.col, kCol);
}

TEST_F(AlphaEditTest, TildeHidesTheCursorAndWaitsForAnExitKey)
{
    // The a is swallowed without ending the edit or entering the text; Enter ends it.
    EXPECT_EQ(Edit("", "~", 0, {Char('a'), kEnter}), "");
    EXPECT_EQ(exk, FieldExit::Enter);
    for (const Screen& s : reads)
        EXPECT_FALSE(s.cursor.visible);
    // Anywhere in a format, "~" hides the cursor.
    Edit("", "Press a key ~", 0, {kEnter});
    EXPECT_FALSE(reads.at(0).cursor.visible);
    // The 13 cells include the place of the ~ itself, which shows as a blank.
    EXPECT_EQ(Text(screen, kRow, kCol, 13), "Press a key  ");
}

TEST_F(AlphaEditTest, FieldColoursWhileEditedAndAfter)
{
    Edit("AB", "####", 0, {kEnter});
    for (int i = 0; i < 4; ++i) {
        // The first read shows the colours asked for; once the edit has ended the live screen has
        // the two swapped.
        EXPECT_EQ(reads[0].At(kRow, kCol + i).attr, Attribute(0, 7));
        EXPECT_EQ(screen.At(kRow, kCol + i).attr, Attribute(7, 0));
    }
}

TEST_F(AlphaEditTest, SaveFlagPutsBackTheCellsUnderTheField)
{
    // A full copy, taken before the edit, to compare with the screen after it.
    const Screen before = screen;
    keys.Script({Char('Q'), kEnter});
    console.Locate(kRow, 75); // the saved cells reach past column 80
    EXPECT_EQ(Alpha({.colors = {0, 7}, .save_under = true}, "abc", "######", 0, {.enter = true}),
              "Q");
    // The display string outlives the field: it still holds the entry after the cells on the
    // screen were put back.
    EXPECT_EQ(value, "Q     ");
    EXPECT_TRUE(SameCells(before, screen));
}

TEST_F(AlphaEditTest, HelpBoxLinesUpAndEditingGoesOn)
{
    // Esc closes the help box and goes no further, although its exit flag is set and would
    // otherwise end the edit. F1 was the first key, so J types over the H instead of erasing the
    // value.
    EXPECT_EQ(Edit("HELLO", "########", 0, {kF1, kEsc, Char('J'), kEnter}), "JELLO");
    ASSERT_EQ(reads.size(), 4u);
    // Read 0 is the field, read 1 the box waiting for a key, read 2 the field again and read 3 the
    // field after J. The title has 26 characters, so centring it in 54 columns leaves 14 before
    // it: 13 + 14 = 27.
    const Screen& help = reads[1];
    // A box of 54 x 13 from row 6, column 13; lines 3 to 7 are 50 wide from column 15.
    ExpectHelpBox(help, 13, "- ALPHANUMERIC EDIT HELP -", 27,
                  {"ESC    - restores edit field.", "ENTER  - accepts entry and exits Edit.",
                   "CTRL E - erases edit field.", "DELETE, INSERT, and BACKSPACE function normal.",
                   "ANY non edit key erases field if first time entry."},
                  27);
    // Closing the box has to put back the cells it covered, the field among them.
    EXPECT_TRUE(SameCells(reads[0], reads[2]));
}

} // namespace
} // namespace zorbix::test

namespace zorbix::test {
namespace {

// With its flag F1 ends the edit for the caller's own help, in both editors; without it the
// editors show theirs (above).
TEST(FieldEditors, F1EndsTheEditWhereTheCallerHasAHelpOfItsOwn)
{
    // Screen, keyboard and reads are made anew in each round, so nothing of the first editor's run
    // reaches the second.
    for (const bool numeric : {false, true}) {
        SCOPED_TRACE(numeric);
        Screen screen;
        ScriptedKeyboard keys;
        Console console{screen, keys};
        std::vector<Screen> reads;
        keys.on_read = [&](const Screen& s) { reads.push_back(s); };
        keys.Script({Char('4'), kF1});
        console.Locate(5, 10);
        const ExitKeys exits{.enter = true, .f1 = true};
        const FieldEntry entry =
            numeric ? NumericEdit(console, {.colors = {0, 7}}, "", "99.99", exits)
                    : AlphaEdit(console, {.colors = {0, 7}}, "", "#####", CaseMode::AsTyped, exits);
        EXPECT_EQ(entry.exit, FieldExit::F1);
        // The numeric field fills from the right, so a single 4 in 99.99 is four hundredths, while
        // the other editor puts it at the first place.
        EXPECT_EQ(entry.text, numeric ? ".04" : "4");
        EXPECT_EQ(entry.shown, numeric ? "  .04" : "4    ");
        EXPECT_EQ(reads.size(), 2u); // no help box waited for a key
    }
}

} // namespace
} // namespace zorbix::test
