/*
 * The field list runs here over a real database in a temporary directory. Make creates and opens
 * it and paints the screen, then Browse queues keys, runs the list to its end and spreads the
 * result over the fixture's members. A copy of the screen is kept at each keyboard read, so read
 * `i` shows the state after the first `i` inputs, and Lines and Highlight decode such a copy.
 * Mouse input and longer scripts are queued before Browse and are used up ahead of its own keys.
 */
#include "fielddb/field_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recfield/recfield_lib.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "ui/msg_line.h"
#include "video/cells.h"
#include "formats/fatal.h"
#include "support/scripted_keyboard.h"

namespace zorbix {
namespace {

using test::RowText;
using test::SameCells;
using test::Text;

constexpr const char* kStatus = " ESC = Exit  ENTER = Select  ? = Key search ";

// The zero padding keeps name order and record order the same up to 99, so F07 is record 7. The
// mouse test relies on this to check record numbers.
std::vector<std::string> Numbered(int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back((i < 10 ? "F0" : "F") + std::to_string(i));
    return names;
}

// A database T whose fields have the given names (records 1, 2, ... in that order), opened
// as the editor opens it, over a patterned screen.
class FieldListTest : public testing::Test {
  protected:
    void Make(const std::vector<std::string>& names)
    {
        std::vector<FieldDefinition> fields;
        for (const std::string& name : names) {
            FieldDefinition f;
            f.name = name;
            f.length = 3;
            f.format = "###";
            fields.push_back(f);
        }
        CreateDatabase("T", fields);
        // Browse reads number 2, which gives the entries in name order.
        indexes.IndexOpen(1, "T.FLD");
        indexes.IndexOpen(2, "T.FLD");
        database = RecordFile::Open("T.FLD", kFieldRecordLength, RecordFile::Mode::ReadWrite);
        // Letters shift by three from row to row and the colours change too, so a window restored
        // wrongly or one row off shows up. Row 1 starts with 'e' in colours 1 and 4, row 2 with
        // 'h' in 2 and 5.
        for (int row = 1; row <= kScreenRows; ++row) {
            std::string text;
            for (int col = 1; col <= kScreenCols; ++col)
                text += static_cast<char>('a' + (row * 3 + col) % 26);
            pnc(screen, text, row, 1, row % 8, (row + 3) % 8);
        }
        // Taken after the painting, as this is what a closed list has to restore.
        before = screen;
        // Runs when a key is asked for, so shown[0] is the list before any input.
        keys.on_read = [this](const Screen& s) { shown.push_back(s); };
    }

    void Browse(std::initializer_list<Key> script)
    {
        keys.Script(script);
        IndexReader index(indexes, 2);
        // The result is empty both after Esc and for an index without entries; Empty() tells the
        // two apart.
        const std::optional<IndexCursor> chosen =
            BrowseFields(console, index, database, search_answer);
        // 0: no window (an empty index), 1: Esc, 2: Enter on an entry.
        exit_code = chosen ? 2 : index.Empty() ? 0 : 1;
        // With nothing chosen, a default cursor overwrites the members, so a test sees "" and 0
        // and not values left from earlier.
        const IndexCursor entry = chosen.value_or(IndexCursor{});
        key = entry.key;
        record_number = entry.record;
        node = entry.node;
        // Input left over means the list closed sooner than the script expected.
        EXPECT_EQ(keys.Left(), 0u);
    }

    // The names on lines 1-10 as shown at read `i`, blanks stripped ("" for an empty line).
    std::vector<std::string> Lines(size_t i) const
    {
        std::vector<std::string> lines;
        for (int line = 1; line <= 10; ++line)
            lines.push_back(Stripped(Text(shown.at(i), 6 + line, 32, 20)));
        return lines;
    }
    // The highlighted line at read `i` (0 when none).
    int Highlight(size_t i) const
    {
        int found = 0;
        // Column 32 stands for the whole line. A second highlighted line turns the result into -1,
        // which matches no expected line, so a highlight that was not cleared is caught.
        for (int line = 1; line <= 10; ++line)
            if (shown.at(i).At(6 + line, 32).attr == Attribute(15, 0))
                found = found == 0 ? line : -1;
        return found;
    }
    // The screen a closed list leaves: as before, with its status line on row 25.
    Screen AfterClose() const
    {
        Screen expected = before;
        MsgLine(expected, kStatus, 25, 0, 7);
        return expected;
    }

    // Declared first and so destroyed last, after the indexes and the database that have files in
    // it.
    test::TempDir dir;
    Screen screen, before;
    ScriptedKeyboard keys;
    // Built from `screen` and `keys`, so it must stay declared after them.
    Console console{screen, keys};
    IndexManager indexes;
    RecordFile database;
    // search_answer carries over from one Browse to the next, as the search dialog needs. The odd
    // starting values of the others show whether Browse stored anything.
    std::string search_answer, key = "junk";
    int16_t record_number = 99, node = 99;
    int exit_code = -1;
    std::vector<Screen> shown;
};

// Fills up to the ten lines of the window so that it compares with Lines. Three names after seven
// blanks give the page that End leaves on a short index.
std::vector<std::string> Page(std::vector<std::string> names, size_t blanks_before = 0)
{
    names.insert(names.begin(), blanks_before, "");
    names.resize(10, "");
    return names;
}

TEST_F(FieldListTest, WindowAndAShortIndex)
{
    Make({"GAMMA", "ALPHA", "BETA"});
    // Nine keys give reads 0 to 8: read 4 follows End, read 7 follows Enter and read 8 follows
    // Home.
    Browse({kDown, kDown, kDown, kEnd, kDown, kUp, kEnter, kHome, kEsc});
    const Screen& s = shown.at(0);
    // The double-line corners in CP437 fix the window at rows 6 to 19 and columns 30 to 53.
    EXPECT_EQ(Text(s, 6, 30, 1), "\xC9");
    EXPECT_EQ(Text(s, 6, 53, 1), "\xBB");
    EXPECT_EQ(Text(s, 19, 30, 1), "\xC8");
    EXPECT_EQ(Text(s, 19, 53, 1), "\xBC");
    EXPECT_EQ(s.At(6, 30).attr, Attribute(14, 0));
    EXPECT_EQ(Text(s, 17, 31, 22), std::string(22, '\xC4'));
    EXPECT_EQ(s.At(17, 31).attr, Attribute(14, 0));
    EXPECT_EQ(Text(s, 18, 37, 10), "FIELD NAME");
    EXPECT_EQ(s.At(18, 37).attr, Attribute(14, 0));
    EXPECT_EQ(Stripped(Text(s, 25, 2, 77)), Stripped(kStatus));
    EXPECT_EQ(s.At(8, 32).attr, Attribute(0, 7));
    EXPECT_EQ(Text(s, 20, 30, 26), Text(before, 20, 30, 26)); // no shadow

    // The fields were created as GAMMA, ALPHA, BETA; the list follows the index, not the record
    // order.
    EXPECT_EQ(Lines(0), Page({"ALPHA", "BETA", "GAMMA"}));
    EXPECT_EQ(Highlight(0), 1);
    EXPECT_EQ(Highlight(1), 2);
    EXPECT_EQ(Highlight(2), 3);
    EXPECT_EQ(Highlight(3), 3);                               // Down stops at the last entry
    EXPECT_EQ(Lines(4), Page({"ALPHA", "BETA", "GAMMA"}, 7)); // End
    EXPECT_EQ(Highlight(4), 1);                               // on the empty line 1
    EXPECT_EQ(Lines(5), Lines(4));
    EXPECT_EQ(Highlight(5), 1);
    EXPECT_EQ(Highlight(6), 1);
    // Enter on the empty line chose nothing: the list is still open.
    EXPECT_EQ(Lines(7), Lines(4));
    EXPECT_EQ(Lines(8), Page({"ALPHA", "BETA", "GAMMA"})); // Home
    EXPECT_EQ(exit_code, 1);
    EXPECT_EQ(key, "");
    EXPECT_EQ(record_number, 0);
    EXPECT_EQ(node, 0);
    EXPECT_TRUE(SameCells(AfterClose(), screen));
}

TEST_F(FieldListTest, EnterGivesTheChosenEntry)
{
    Make({"GAMMA", "ALPHA", "BETA"});
    Browse({kDown, kEnter});
    EXPECT_EQ(exit_code, 2);
    // The key comes back padded with blanks, as the index holds it.
    EXPECT_EQ(key, "BETA            ");
    // BETA was the third name given to Make.
    EXPECT_EQ(record_number, 3);
    // Which node holds the entry depends on how the index was built, so the test asks just for a
    // real one; 0 stands for none.
    EXPECT_GT(node, 0);
    EXPECT_TRUE(SameCells(AfterClose(), screen));
}

TEST_F(FieldListTest, PagesOfAnIndexOf25)
{
    Make(Numbered(25));
    const std::vector<std::string> all = Numbered(25);
    // Counts from 1 with both ends included: entries(21, 25) takes elements 20 to 24 and leaves
    // five empty lines.
    auto entries = [&](int from, int to) {
        return Page(std::vector<std::string>(all.begin() + from - 1, all.begin() + to));
    };
    // Reads 5 and 6 repeat the pages of reads 1 and 2 on the way back down, so that PgUp starts
    // from 21; the table leaves them out.
    Browse({kPgDn, kPgDn, kPgDn, kHome, kPgDn, kPgDn, kPgUp, kPgUp, kPgUp, kEsc});
    struct Case {
        const char* what;
        size_t read;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"first page", 0, entries(1, 10)},   {"PgDn", 1, entries(11, 20)},
        {"PgDn again", 2, entries(21, 25)},  {"PgDn at the end", 3, entries(25, 25)},
        {"Home", 4, entries(1, 10)},         {"PgUp from 21", 7, entries(11, 20)},
        {"PgUp from 11", 8, entries(1, 10)}, {"PgUp from the first page", 9, entries(1, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Lines(c.read), c.lines);
        EXPECT_EQ(Highlight(c.read), 1);
    }
    EXPECT_EQ(exit_code, 1);
}

TEST_F(FieldListTest, ArrowsScrollOneEntryAndStopAtTheEnds)
{
    Make(Numbered(25));
    const std::vector<std::string> all = Numbered(25);
    auto entries = [&](int from, int to) {
        return Page(std::vector<std::string>(all.begin() + from - 1, all.begin() + to));
    };
    std::initializer_list<Key> nine = {kDown, kDown, kDown, kDown, kDown,
                                       kDown, kDown, kDown, kDown};
    keys.Script({kUp});   // read 1: Up on line 1 at the start
    keys.Script(nine);    // reads 2-10: down to line 10
    keys.Script({kDown}); // read 11: scrolls by one
    keys.Script({kUp});   // read 12: line 9
    keys.Script({kEnd});  // read 13
    keys.Script(nine);    // reads 14-22
    keys.Script({kDown}); // read 23: Down on line 10 at the end
    // Esc comes after the 23 keys queued above, which makes read 23 the last one.
    Browse({kEsc});
    EXPECT_EQ(Lines(1), entries(1, 10));
    EXPECT_EQ(Highlight(1), 1);
    EXPECT_EQ(Highlight(10), 10);
    EXPECT_EQ(Lines(11), entries(2, 11));
    EXPECT_EQ(Highlight(11), 10);
    EXPECT_EQ(Highlight(12), 9);
    // The last ten of 25 start at 25 - 10 + 1 = 16.
    EXPECT_EQ(Lines(13), entries(16, 25));
    EXPECT_EQ(Lines(23), entries(16, 25));
    EXPECT_EQ(Highlight(23), 10);
}

TEST_F(FieldListTest, TypedLetterSearchesInUpperCase)
{
    Make({"NU", "ALPHA", "M", "LAMBDA", "ZETA", "KAPPA"});
    Browse({Char('m'), Char('x'), kEsc});
    EXPECT_EQ(Lines(1), Page({"M", "NU", "ZETA"}));
    EXPECT_EQ(Highlight(1), 1);
    // No name starts with X: the search stops next to where "X" would be.
    const std::vector<std::string> near = Lines(2);
    // X falls between NU and ZETA, and either neighbour is accepted. What follows on the page must
    // then agree with the one it stopped at.
    EXPECT_TRUE(near[0] == "NU" || near[0] == "ZETA") << near[0];
    if (near[0] == "NU")
        EXPECT_EQ(near, Page({"NU", "ZETA"}));
    else
        EXPECT_EQ(near, Page({"ZETA"}));
    EXPECT_TRUE(SameCells(AfterClose(), screen));
}

TEST_F(FieldListTest, SearchDialogOffersTheLastAnswer)
{
    Make({"NU", "ALPHA", "M", "LAMBDA", "ZETA", "KAPPA"});
    keys.Script({Char('?')});
    keys.Type("lambda");
    Browse({kEnter, kEsc});
    // Read 0 is the list waiting for "?", read 1 the dialog waiting for its first letter.
    const size_t dialog = 1;
    bool caption = false, question = false;
    // The dialog may stand on any row above the status line, so each text is looked for on rows 1
    // to 24.
    for (int row = 1; row <= 24; ++row) {
        caption =
            caption || RowText(shown.at(dialog), row).find("Enter FIELD NAME") != std::string::npos;
        question =
            question || RowText(shown.at(dialog), row).find("An exact match is not needed.") !=
                            std::string::npos;
    }
    EXPECT_TRUE(caption);
    EXPECT_TRUE(question);
    // Typed in lower case, kept in upper case.
    EXPECT_EQ(search_answer, "LAMBDA");
    // The last read is the one that took Esc, after the search had moved the list.
    EXPECT_EQ(Lines(shown.size() - 1), Page({"LAMBDA", "M", "NU", "ZETA"}));
    EXPECT_TRUE(SameCells(AfterClose(), screen));

    // The next list starts its dialog on that answer; Esc there still searches.
    shown.clear();
    // The first list left its status line on row 25; the second starts from the painted screen
    // again.
    screen = before;
    // The first Esc leaves the dialog and the second the list, so read 2 shows where the search
    // went.
    Browse({Char('?'), kEsc, kEsc});
    bool offered = false;
    for (int row = 1; row <= 24; ++row)
        offered = offered || RowText(shown.at(1), row).find("LAMBDA") != std::string::npos;
    EXPECT_TRUE(offered);
    EXPECT_EQ(Lines(2), Page({"LAMBDA", "M", "NU", "ZETA"}));
    EXPECT_EQ(search_answer, "LAMBDA");
}

TEST_F(FieldListTest, EmptyIndexShowsNoWindow)
{
    Make({});
    // No keys are queued, as the list must return without asking for one. The status line is still
    // expected on row 25.
    Browse({});
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(node, 0);
    EXPECT_TRUE(SameCells(AfterClose(), screen));
}

TEST_F(FieldListTest, CorruptIndexEndsTheProgram)
{
    Make({"GAMMA", "ALPHA", "BETA"});
    // The root's left link points back at the root: "first" would never end.
    std::string nodes = test::ReadFile("T.F2");
    // Bytes 1 and 0 make the 16-bit number 1, low byte first. A walk to the first entry follows
    // left links, and this one leads back to where it began.
    nodes[16] = 1;
    nodes[17] = 0;
    test::WriteFile("T.F2", nodes);
    try {
        // The exception leaves Browse before it stores a result, so the members keep their
        // starting values and are not checked here.
        Browse({});
        ADD_FAILURE() << "no Fatal";
    } catch (const Fatal& e) {
        // The message, and on the next line the command that rebuilds the index.
        EXPECT_EQ(std::string(e.what()).substr(0, std::string(e.what()).find('\n')),
                  "Error: KUL Index Corrupt");
        EXPECT_NE(std::string(e.what()).find("\nTo rebuild the key index from the field "
                                             "records: recfield repair "),
                  std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(SameCells(AfterClose(), screen)); // the window went on the way out
}

} // namespace
} // namespace zorbix

namespace zorbix {
namespace {

// The window spans rows 6-19 and columns 30-53; line i stands on row 6 + i, columns 31-52
// inside the frame.
TEST_F(FieldListTest, MouseChoosesScrollsAndLeaves)
{
    struct Case {
        const char* name;
        std::vector<Input> script;
        int exit_code;
        std::string chosen; // the field name, blanks stripped
    };
    std::vector<Input> wheel11(11, WheelDown(9, 40));
    wheel11.push_back(kEnter);
    // A click on row r means line r - 6, so rows 7, 9 and 11 are F01, F03 and F05. Columns 31 and
    // 52 are the outermost ones that count as a line, 30 and 53 are frame, and 29 is already
    // outside. Where clicks should do nothing, the Enter at the end shows that the highlight
    // stayed on F01.
    const Case cases[] = {
        {"a click on the current line chooses it", {LeftClick(7, 40)}, 2, "F01"},
        {"a click on another line makes it current", {LeftClick(9, 31), kEnter}, 2, "F03"},
        {"a second click chooses it", {LeftClick(9, 52), LeftClick(9, 32)}, 2, "F03"},
        {"a double click chooses at once", {DoubleClick(11, 40)}, 2, "F05"},
        {"the frame, the separator and the caption are no lines",
         {LeftClick(6, 40), LeftClick(9, 30), LeftClick(9, 53), LeftClick(17, 40),
          LeftClick(18, 40), kEnter},
         2,
         "F01"},
        {"outside is Escape", {LeftClick(9, 29)}, 1, ""},
        {"below the window is outside", {LeftClick(20, 40)}, 1, ""},
        {"beyond column 95 is outside", {LeftClick(9, 140)}, 1, ""},
        {"other buttons and releases do nothing",
         {Mouse{Mouse::Action::Press, 3, 2, 2}, Mouse{Mouse::Action::Release, 1, 9, 40}, kEnter},
         2,
         "F01"},
        {"the wheel scrolls as the arrows", wheel11, 2, "F12"},
        {"the wheel up at the start stays", {WheelUp(9, 40), kEnter}, 2, "F01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(Numbered(25));
        for (const Input& input : c.script)
            keys.Push(input);
        // The case's inputs are already queued, so no keys are added.
        Browse({});
        EXPECT_EQ(exit_code, c.exit_code);
        EXPECT_EQ(Stripped(key), c.chosen);
        // An empty name has no digits to read, and substr(1) would throw on it.
        if (c.exit_code == 2) {
            EXPECT_EQ(record_number, std::stoi(c.chosen.substr(1)));
        }
        EXPECT_TRUE(SameCells(AfterClose(), screen));
        // Make opens the indexes and the database again under the same numbers and names for the
        // next case.
        indexes.CloseAll();
        database.Close();
    }
}

TEST_F(FieldListTest, MouseClickHighlightsAndSkipsEmptyLines)
{
    Make({"GAMMA", "ALPHA", "BETA"});
    keys.Push(LeftClick(8, 40));  // BETA
    keys.Push(LeftClick(12, 40)); // line 6: empty
    keys.Push(kEnd);
    keys.Push(LeftClick(7, 40)); // the empty line 1 after End: nothing to choose
    // A second click on the current line would choose an entry; on an empty line it leaves the
    // list open with the highlight where it was.
    keys.Push(LeftClick(7, 40));
    // After End the three entries stand on rows 14 to 16. One click makes GAMMA current and the
    // Enter passed to Browse chooses it.
    keys.Push(LeftClick(16, 40)); // GAMMA, now on line 10
    Browse({kEnter});
    EXPECT_EQ(Highlight(1), 2);
    EXPECT_EQ(Lines(1), Page({"ALPHA", "BETA", "GAMMA"}));
    EXPECT_EQ(Highlight(2), 2);
    EXPECT_EQ(Highlight(4), 1);
    EXPECT_EQ(Highlight(5), 1);
    EXPECT_EQ(Highlight(6), 10);
    EXPECT_EQ(exit_code, 2);
    EXPECT_EQ(Stripped(key), "GAMMA");
}

} // namespace
} // namespace zorbix
