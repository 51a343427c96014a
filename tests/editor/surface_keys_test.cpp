/*
 * Drives the screen editor with scripted keys and checks that its two command tables, the surface
 * keys and the F1 menu groups, send each key or digit pair to the right work. The first two tests
 * compare the tables with fixed expectations. The two long ones run a list of cases, each in a
 * fresh Harness: the first key read lays out a small design, the pushed keys then play until
 * EditScreen returns or throws ScriptEnd, and the design, cursor, record 1, files and recorded
 * screens are compared. Both end by walking the real table, so a new row without a case fails.
 */
#include "editor/surface_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/command_menu.h"
#include "editor/edit_screen.h"
#include "formats/field_record.h"
#include "support/editor_harness.h"
#include "support/placeholder.h"
#include "support/scripted_keyboard.h"

namespace zorbix {
namespace {

using test::Blocks;
using test::Harness;

// Design lines are compared at their full 80 columns, so "ab cd" gets 75 spaces. The text must not
// exceed 80 characters: the subtraction is unsigned and would wrap to a huge count.
std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// Gives "F1" to "F10" for the function keys and an empty string for any other key, which callers
// use as the test for "not a function key".
std::string KeyName(Key key)
{
    // The length is compared too, because a one-byte key may share its code with a function key.
    // The number is the distance from F1: a code two above kF1.code gives 2 + 1, "F3".
    if (key.length == 2 && key.code >= kF1.code && key.code <= kF10.code)
        return "F" + std::to_string(key.code - kF1.code + 1);
    return "";
}

// Every line of the Esc help box stands beside the row of the key it names, and every
// function key the box lists has its row: a line moved to another row, or a row without its
// line, fails here.
TEST(SurfaceCommands, EveryHelpLineBesideTheRowOfItsKey)
{
    // Collected in table order and compared as a whole below, so a missing, repeated or reordered
    // help line shows up as well as a wrong one.
    std::vector<std::string> keys_with_lines;
    for (const SurfaceCommand& command : SurfaceCommands()) {
        if (command.help == nullptr)
            continue;
        SCOPED_TRACE(command.help);
        // An unused slot in a row's keys has length 0, so this says that the row has no second
        // key.
        EXPECT_EQ(command.keys[1].length, 0) << "a help line describes one key";
        const std::string name = KeyName(command.keys[0]);
        // Stops the test here, since without a name the prefix check below would only look for " =
        // ".
        ASSERT_FALSE(name.empty());
        // The help text must open with the key's own name: for F1 the first 2 + 3 characters have
        // to be "F1 = ".
        EXPECT_EQ(std::string(command.help).substr(0, name.size() + 3), name + " = ");
        EXPECT_EQ(std::string(command.help).size(), 26U); // the box aligns them
        keys_with_lines.push_back(name);
    }
    EXPECT_EQ(keys_with_lines,
              (std::vector<std::string>{"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"}));
    // The other direction, from keys to lines, naming the key that lacks one. F10 is exempt: the
    // list above ends at F9, so a help line for F10 would fail there.
    for (const SurfaceCommand& command : SurfaceCommands()) {
        const std::string name = KeyName(command.keys[0]);
        if (!name.empty() && name != "F10")
            EXPECT_NE(command.help, nullptr) << name << " has no help line";
    }
}

// The block keys that no other row lists and the modified arrows come only to the surface:
// the program hands them down, and any other reader gets the arrow or no key.
TEST(SurfaceCommands, OnlyTheSurfaceTakesItsBlockAndWordKeys)
{
    const std::span<const Key> own = SurfaceOnlyKeys();
    // Written in reading order, not table order; both lists are sorted before they are compared.
    const std::vector<Key> want = {kShiftUp, kShiftDown, kShiftLeft, kShiftRight, kCtrlC,
                                   kCtrlX,   kCtrlB,     kCtrlV,     kCtrlLeft,   kCtrlRight};
    std::vector<Key> got(own.begin(), own.end());
    // Orders by length first and then code, so keys of different lengths with equal codes stay
    // distinct. Any total order would do, as long as both lists use the same one.
    const auto order = [](Key a, Key b) {
        return std::pair(a.length, a.code) < std::pair(b.length, b.code);
    };
    std::vector<Key> sorted_want = want;
    std::ranges::sort(got, order);
    std::ranges::sort(sorted_want, order);
    // Comparing sorted lists ignores order but not count, so a key listed twice fails as surely as
    // a missing one.
    EXPECT_EQ(got, sorted_want);

    Harness h;
    // No keys are pushed, so the editor runs out of script when it first asks for one. This has to
    // come before the ForReader checks, which depend on the keys handed down during the run.
    EXPECT_THROW(EditScreen(h.program), ScriptEnd); // the surface hands them down
    // The three outcomes for a reader other than the surface: a block key vanishes, a modified
    // arrow turns into the plain arrow, and Ctrl-Z, which is not in the list, passes unchanged.
    EXPECT_EQ(h.keys.ForReader(Input(kCtrlB)), std::nullopt);
    EXPECT_EQ(h.keys.ForReader(Input(kCtrlLeft)), std::optional<Input>(Input(kLeft)));
    EXPECT_EQ(h.keys.ForReader(Input(kCtrlZ)), std::optional<Input>(Input(kCtrlZ)));
}

// The row of the table that lists `key` under `when`.
const SurfaceCommand* RowOf(Key key, When when)
{
    for (const SurfaceCommand& command : SurfaceCommands()) {
        // `when` is matched exactly, not evaluated against an editor state: kDown under
        // MarkingByCtrlB and kDown under Always are two different rows.
        if (command.when != when)
            continue;
        // A row with no first key is the typing row. It takes any one-byte key from 32 up, so
        // Char('Q') finds it while control codes below 32 do not.
        if (command.keys[0].length == 0 && key.length == 1 && key.code >= 32)
            return &command;
        // A row may list several keys, and any of them finds it. Empty slots are skipped so that
        // they can never count as a match.
        for (const Key& k : command.keys)
            if (k.length != 0 && k == key)
                return &command;
    }
    return nullptr;
}

// Every row of the table does its own work on a small design: "ab cd" on row 1, and on row 2
// an "x" and NAME's placeholder at 2,5 (record 1). Swapping two rows' functions, or two rows
// whose order matters, fails here.
TEST(SurfaceCommands, EveryRowDoesItsOwnWork)
{
    // The defaults describe the untouched design with the cursor at 1,1, so a case states only
    // what differs. The wanted cursor does not follow the starting one: a case starting at column
    // 3 that should stay there must set want_col as well.
    struct Case {
        const char* name;
        const SurfaceCommand* row;
        std::vector<Key> keys;
        // An index, needed when other keys prepare the ground. Paste uses 4: Shift-Right and
        // Ctrl-C copy "ab", two Downs reach row 3, and keys[4] is the Ctrl-V under test.
        size_t acting = 0; // the key of `keys` that the row acts on
        int row_at = 1, col_at = 1;
        // What the design, the cursor and the rest hold afterwards.
        std::string line1 = "ab cd", line2 = "x   " + Blocks(4), line3;
        int want_row = 1, want_col = 1;
        // The stored row and column joined, each padded to two characters: "2 " and "5 ". A field
        // taken off the design reads "0 0 ".
        std::string name_position = "2 5 ";
        bool marking = false, insert = false;
        std::vector<std::string> clipboard = {};
        const char* shows = nullptr; // a text some screen shown at a key read holds
    };
    // Cut as an example: Shift-Right from column 1 marks columns 1 and 2 and leaves the cursor at
    // 2, so Ctrl-X blanks "ab", giving three spaces and "cd". Backspace at column 2 blanks the b
    // and steps left, while Ctrl-Backspace closes the gap and stays. F4 starts at column 6 to show
    // that any column of the placeholder, 5 to 8, will do. In F8's line the literal is split
    // because "\xAEb" would read the b as another hex digit.
    const std::vector<Case> cases = {
        {.name = "shift-arrow stretches a block",
         .row = RowOf(kShiftDown, When::Marking),
         .keys = {kShiftRight, kShiftDown},
         .acting = 1,
         .want_row = 2,
         .want_col = 2,
         .marking = true},
        {.name = "arrow stretches a block of ctrl-b",
         .row = RowOf(kDown, When::MarkingByCtrlB),
         .keys = {kCtrlB, kDown},
         .acting = 1,
         .want_row = 2,
         .marking = true},
        {.name = "esc ends a marking",
         .row = RowOf(kEsc, When::Marking),
         .keys = {kShiftRight, kEsc},
         .acting = 1,
         .want_col = 2},
        {.name = "copy",
         .row = RowOf(kCtrlC, When::Marking),
         .keys = {kShiftRight, kCtrlC},
         .acting = 1,
         .want_col = 2,
         .clipboard = {"ab"}},
        {.name = "cut",
         .row = RowOf(kCtrlX, When::Marking),
         .keys = {kShiftRight, kCtrlX},
         .acting = 1,
         .line1 = "   cd",
         .want_col = 2,
         .clipboard = {"ab"}},
        {.name = "clear",
         .row = RowOf(kBackspace, When::Marking),
         .keys = {kShiftRight, kBackspace},
         .acting = 1,
         .line1 = "   cd",
         .want_col = 2},
        {.name = "shift-arrow starts a block",
         .row = RowOf(kShiftDown, When::Unmarked),
         .keys = {kShiftDown},
         .want_row = 2,
         .marking = true},
        {.name = "ctrl-b starts a block",
         .row = RowOf(kCtrlB, When::Unmarked),
         .keys = {kCtrlB},
         .marking = true},
        {.name = "paste",
         .row = RowOf(kCtrlV, When::Unmarked),
         .keys = {kShiftRight, kCtrlC, kDown, kDown, kCtrlV},
         .acting = 4,
         .line3 = " ab",
         .want_row = 3,
         .want_col = 2,
         .clipboard = {"ab"}},
        {.name = "esc shows the help box",
         .row = RowOf(kEsc, When::Always),
         .keys = {kEsc, Char(' ')},
         .shows = "Function Key Commands"},
        {.name = "f1 opens the command menu",
         .row = RowOf(kF1, When::Always),
         .keys = {kF1},
         .shows = "Main Menu"},
        {.name = "f2 opens the field list",
         .row = RowOf(kF2, When::Always),
         .keys = {kF2},
         .shows = "There are no Records"},
        {.name = "f3 shows the field's information",
         .row = RowOf(kF3, When::OnField),
         .keys = {kF3},
         .row_at = 2,
         .col_at = 5,
         .want_row = 2,
         .want_col = 5,
         .shows = "Field Name  :NAME"},
        {.name = "f4 takes the field off",
         .row = RowOf(kF4, When::OnField),
         .keys = {kF4},
         .row_at = 2,
         .col_at = 6,
         .line2 = "x",
         .want_row = 2,
         .want_col = 6,
         .name_position = "0 0 "},
        {.name = "f5", .row = RowOf(kF5, When::Always), .keys = {kF5}},
        {.name = "f6", .row = RowOf(kF6, When::Always), .keys = {kF6}},
        {.name = "f7", .row = RowOf(kF7, When::Always), .keys = {kF7}},
        {.name = "f8 chooses a character and types it",
         .row = RowOf(kF8, When::Always),
         .keys = {kF8, kEnter},
         .line1 = "\xAE"
                  "b cd",
         .want_col = 2},
        {.name = "f9 types the chosen character",
         .row = RowOf(kF9, When::Always),
         .keys = {kF9},
         .line1 = " b cd",
         .want_col = 2},
        {.name = "f10 tries the form",
         .row = RowOf(kF10, When::Always),
         .keys = {kF10},
         .shows = " NAME  XXXX"},
        {.name = "ctrl-z undoes",
         .row = RowOf(kCtrlZ, When::Always),
         .keys = {Char('Q'), kCtrlZ},
         .acting = 1},
        {.name = "ctrl-y redoes",
         .row = RowOf(kCtrlY, When::Always),
         .keys = {Char('Q'), kCtrlZ, kCtrlY},
         .acting = 2,
         .line1 = "Qb cd",
         .want_col = 2},
        {.name = "ins", .row = RowOf(kIns, When::Always), .keys = {kIns}, .insert = true},
        {.name = "del", .row = RowOf(kDel, When::Always), .keys = {kDel}, .line1 = "b cd"},
        {.name = "down",
         .row = RowOf(kDown, When::Always),
         .keys = {kDown},
         .col_at = 3,
         .want_row = 2,
         .want_col = 3},
        {.name = "home", .row = RowOf(kHome, When::Always), .keys = {kHome}, .col_at = 4},
        {.name = "end", .row = RowOf(kEnd, When::Always), .keys = {kEnd}, .want_col = 6},
        {.name = "pgdn",
         .row = RowOf(kPgDn, When::Always),
         .keys = {kPgDn},
         .col_at = 3,
         .want_row = 24,
         .want_col = 3},
        {.name = "ctrl-right",
         .row = RowOf(kCtrlRight, When::Always),
         .keys = {kCtrlRight},
         .want_col = 4},
        {.name = "enter",
         .row = RowOf(kEnter, When::Always),
         .keys = {kEnter},
         .col_at = 3,
         .want_row = 2},
        {.name = "backspace",
         .row = RowOf(kBackspace, When::NotDrawing),
         .keys = {kBackspace},
         .col_at = 2,
         .line1 = "a  cd"},
        {.name = "ctrl-backspace",
         .row = RowOf(kCtrlBackspace, When::NotDrawing),
         .keys = {kCtrlBackspace},
         .col_at = 2,
         .line1 = "a cd",
         .want_col = 2},
        {.name = "tab", .row = RowOf(kTab, When::NotDrawing), .keys = {kTab}, .want_col = 9},
        {.name = "typing",
         .row = RowOf(Char('Q'), When::NotDrawing),
         .keys = {Char('Q')},
         .line1 = "Qb cd",
         .want_col = 2},
    };

    // Holds row addresses, so two rows with the same key under different conditions each need a
    // case of their own.
    std::set<const SurfaceCommand*> walked;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // RowOf gives null when the table no longer has that key under that condition; c.row is
        // dereferenced further down, so the test has to stop here.
        ASSERT_NE(c.row, nullptr);
        walked.insert(c.row);
        // New for each case, so that no clipboard, insert mode, marking or design carries over
        // from the one before.
        Harness h;
        // Record 1 is NAME with the four-character picture XXXX at row 2, column 5, matching the
        // four placeholder blocks that the set-up writes there.
        test::OpenFieldFile(h.program, {{1, "NAME", "XXXX", 2, 5}});
        const SurfaceCommand* acted = nullptr;
        bool set_up = false;
        // Runs at each key read, before the key is handled. The design is laid out inside the
        // first read, when EditScreen is already running, so nothing done on entry can overwrite
        // it.
        h.keys.on_read = [&](const Screen& s) {
            h.shown.push_back(s);
            if (!set_up) {
                set_up = true;
                h.program.design.Write(1, 1, "ab cd");
                h.program.design.Write(2, 1, "x   " + Blocks(4));
                // Must follow the writes, so that the field table is rebuilt with the placeholder
                // in place; the redraw comes last to show the finished design.
                ReloadFieldTable(h.program);
                h.program.editor.row = c.row_at;
                h.program.editor.col = c.col_at;
                RedrawDesign(h.program);
                return; // the cursor and status line follow at the next key
            }
            // The lookup happens just before the key is handled, in the state that earlier keys
            // left, such as an active marking. The set-up key accounts for the extra one: with
            // acting 0, keys[0] is about to be read when one read has been counted.
            if (acted == nullptr && static_cast<size_t>(h.keys.reads) == c.acting + 1)
                acted = SurfaceCommandFor(h.program.editor, c.keys[c.acting]);
        };
        h.keys.Push(Char(1)); // no key of the surface: the set-up above, then its status line
        for (Key k : c.keys)
            h.keys.Push(k);
        // The script running out is the normal end here; a key that made EditScreen return would
        // fail the case.
        EXPECT_THROW(EditScreen(h.program), ScriptEnd);
        // Proves that the lookup chose this very row and not another with the same key, for
        // instance Esc under Marking rather than Esc under Always.
        EXPECT_EQ(acted, c.row);
        // What the row says it writes covers what it wrote (undo and redo write their step's).
        if (!Has(c.row->writes, Writes::History) && c.acting + 1 == c.keys.size()) {
            if (!Has(c.row->writes, Writes::Design)) {
                EXPECT_EQ(c.line1 + "|" + c.line2 + "|" + c.line3, "ab cd|x   " + Blocks(4) + "|")
                    << "the row writes the design but does not say so";
            }
            // Either flag is enough to allow a changed position. Of the cases above, only F4
            // expects one.
            if (!Has(c.row->writes, Writes::Records) &&
                !Has(c.row->writes, Writes::RecordsInInsert)) {
                EXPECT_EQ(c.name_position, "2 5 ") << "the row writes records but does not say so";
            }
        }
        EXPECT_EQ(h.program.design.Line(1), Padded(c.line1));
        EXPECT_EQ(h.program.design.Line(2), Padded(c.line2));
        EXPECT_EQ(h.program.design.Line(3), Padded(c.line3));
        EXPECT_EQ(h.program.editor.row, c.want_row);
        EXPECT_EQ(h.program.editor.col, c.want_col);
        // Read back from the database, so a position changed only in memory does not pass.
        const FieldRecord name = ReadFieldRecord(h.program.files.database, 1);
        EXPECT_EQ(name.Get(kRowPos) + name.Get(kColPos), c.name_position);
        EXPECT_EQ(h.program.editor.marking.active, c.marking);
        EXPECT_EQ(h.program.editor.insert_mode, c.insert);
        EXPECT_EQ(h.keys.clipboard, c.clipboard);
        if (c.shows != nullptr) {
            // Searches the screens kept at every read, because a box or menu may be gone by the
            // end. The text must lie within a single row.
            const bool shown = std::ranges::any_of(h.shown, [&](const Screen& s) {
                for (int row = 1; row <= 25; ++row)
                    if (test::Text(s, row, 1, 80).find(c.shows) != std::string::npos)
                        return true;
                return false;
            });
            EXPECT_TRUE(shown) << "never showed " << c.shows;
        }
    }
    // Catches a row added to the table without a case, which the loop over the cases cannot
    // notice.
    for (const SurfaceCommand& command : SurfaceCommands())
        EXPECT_TRUE(walked.contains(&command))
            << "a row of keys " << int(command.keys[0].length) << "/" << int(command.keys[0].code)
            << " has no case";
}

// Every command of every F1 group, chosen by its digits, does its own work on a small
// design: "ab cd" on row 1, an "x" and NAME's placeholder at 3,5 (record 1), "end" on row
// 5. Swapping two rows of a group (their labels or their functions) fails here.
TEST(CommandGroups, EveryRowDoesItsOwnWork)
{
    struct Case {
        // The digits as typed in the menu, counted from '1', so group '2' and item '3' mean
        // groups[1].commands[2].
        char group, item;
        const char* label;
        std::vector<Key> keys;        // after F1 and the two digits
        // Load needs this: it saves the design through F1, 1, 2, Enter and then types a Q, so that
        // only a real load brings back "ab cd".
        std::vector<Key> before = {}; // before F1
        int row_at = 1, col_at = 1;
        // Entry 0 is a filler so that the index equals the row number. An empty list means five
        // blank rows, as for Clear, and "DEFAULT" in entry 1 is a marker, not text to look for.
        std::array<std::string, 6> lines = {"", "ab cd", "", "x   " + Blocks(4), "", "end"};
        std::string name_position = "3 5 ";
        const char* shows = nullptr;  // a text some screen shown at a key read holds
        const char* writes = nullptr; // a file the command writes
        // What EditScreen should return; left empty, the editor must still be running when the
        // keys run out.
        std::optional<EditorEnd> ends;
    };
    const std::string placeholder_row = "x   " + Blocks(4);
    // Insert Column at column 3 turns "ab cd" into "ab  cd", "end" into "en d", and moves the
    // field from column 5 to 6; Delete Column does the reverse and gives 4. Center Line puts 38
    // spaces before the 5 characters, half of the 75 free columns rounded up. Insert Blank Line at
    // row 4 pushes "end" to row 6, past the rows compared, so row 5 is expected blank.
    const std::vector<Case> cases = {
        {.group = '1',
         .item = '1',
         .label = "Load",
         .keys = {kEnter}, // the file saved before, over the Q typed since
         .before = {kF1, Char('1'), Char('2'), kEnter, Char('Q')},
         .writes = "T.SCR"},
        {.group = '1', .item = '2', .label = "Save", .keys = {kEnter}, .writes = "T.SCR"},
        {.group = '1',
         .item = '3',
         .label = "Change Progran",
         .keys = {},
         .ends = EditorEnd::ChangeProgram},
        {.group = '1',
         .item = '4',
         .label = "Gen Sub",
         .keys = {Char('S'), Char('U'), Char('B'), kEnter, kEnter},
         .writes = "SUB.bas"},
        {.group = '1',
         .item = '5',
         .label = "Default Screen",
         .keys = {},
         .lines = {"", "DEFAULT"},
         .writes = "T.SCR"},
        {.group = '2',
         .item = '1',
         .label = "Copy of above line",
         .keys = {},
         .row_at = 2,
         .lines = {"", "ab cd", "ab cd", placeholder_row, "", "end"}},
        {.group = '2',
         .item = '2',
         .label = "Center Line",
         .keys = {},
         .lines = {"", std::string(38, ' ') + "ab cd", "", placeholder_row, "", "end"}},
        {.group = '2',
         .item = '3',
         .label = "Insert Blank Line",
         .keys = {},
         .row_at = 4,
         .lines = {"", "ab cd", "", placeholder_row, "", ""}},
        {.group = '2',
         .item = '4',
         .label = "Delete Line",
         .keys = {},
         .row_at = 4,
         .lines = {"", "ab cd", "", placeholder_row, "end", ""}},
        {.group = '2',
         .item = '5',
         .label = "Insert Column",
         .keys = {},
         .col_at = 3,
         .lines = {"", "ab  cd", "", "x    " + Blocks(4), "", "en d"},
         .name_position = "3 6 "},
        {.group = '2',
         .item = '6',
         .label = "Delete Column",
         .keys = {},
         .col_at = 3,
         .lines = {"", "abcd", "", "x  " + Blocks(4), "", "en"},
         .name_position = "3 4 "},
        {.group = '2',
         .item = '7',
         .label = "Find & Replace",
         .keys = {Char('c'), Char('d'), kEnter, Char('z'), Char('z'), kEnter},
         .lines = {"", "ab zz", "", placeholder_row, "", "end"}},
        {.group = '2', .item = '8', .label = "Clear", .keys = {}, .lines = {}},
        {.group = '3',
         .item = '1',
         .label = "Box",
         .keys = {Char('Y')},
         .shows = "Draw      Box      "},
        {.group = '3',
         .item = '2',
         .label = "Vertical Line",
         .keys = {Char('Y')},
         .shows = "Draw      Vert Line"},
        {.group = '3',
         .item = '3',
         .label = "Horizontal Line",
         .keys = {Char('Y')},
         .shows = "Draw      Horz Line"},
        {.group = '4', .item = '1', .label = "Define Attributes", .keys = {}},
        {.group = '5', .item = '1', .label = "To Editor", .keys = {}},
        {.group = '5',
         .item = '2',
         .label = "To TAMRIX",
         .keys = {Char('Y')},
         .shows = "Cannot start tamrix71"},
        {.group = '5',
         .item = '3',
         .label = "To MOLVEK",
         .keys = {Char('Y')},
         .shows = "Cannot start molvek71"},
        {.group = '5',
         .item = '4',
         .label = "To DOS",
         .keys = {Char('Y')},
         .ends = EditorEnd::ToDos},
    };

    std::set<std::string> walked;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::span<const MenuGroup> groups = CommandGroups();
        const size_t g = static_cast<size_t>(c.group - '1'), i = static_cast<size_t>(c.item - '1');
        // Both bounds are asserted before indexing, so a shortened table ends the test instead of
        // reading past its end.
        ASSERT_LT(g, groups.size());
        ASSERT_LT(i, groups[g].commands.size());
        // Ties the label to its digits; the run below then ties the digits to the work. Together
        // they catch labels or functions that have been swapped.
        EXPECT_STREQ(groups[g].commands[i].label, c.label) << "the row has moved";
        // Keyed by group and label, so equal labels in two groups would still count separately.
        walked.insert(std::string(groups[g].label) + "/" + c.label);

        Harness h;
        h.program.database_name = "T.FLD";
        h.program.base_name = "T";
        test::OpenFieldFile(h.program, {{1, "NAME", "XXXX", 3, 5}});
        bool set_up = false;
        h.keys.on_read = [&](const Screen& s) {
            h.shown.push_back(s);
            // Later reads only record the screen; laying the design out again would undo the
            // command's work.
            if (set_up)
                return;
            set_up = true;
            h.program.design.Write(1, 1, "ab cd");
            h.program.design.Write(3, 1, "x   " + Blocks(4));
            h.program.design.Write(5, 1, "end");
            ReloadFieldTable(h.program);
            h.program.editor.row = c.row_at;
            h.program.editor.col = c.col_at;
            RedrawDesign(h.program);
        };
        h.keys.Push(Char(1)); // no key of the surface: the set-up above
        for (Key k : c.before)
            h.keys.Push(k);
        // F1 opens the menu, the first digit picks the group and the second the command; the
        // case's own keys then answer whatever the command asks.
        for (Key k : std::vector<Key>{kF1, Char(static_cast<uint8_t>(c.group)),
                                      Char(static_cast<uint8_t>(c.item))})
            h.keys.Push(k);
        for (Key k : c.keys)
            h.keys.Push(k);
        std::optional<EditorEnd> ended;
        // Running out of script leaves `ended` empty, which the comparison below tells apart from
        // every real return value. Any other exception still fails the test.
        try {
            ended = EditScreen(h.program);
        } catch (const ScriptEnd&) {
        }
        EXPECT_EQ(ended, c.ends);

        // The default screen's text is not spelled out here; it is enough that row 1 no longer
        // holds the set-up line.
        if (c.lines[1] == "DEFAULT") {
            EXPECT_NE(h.program.design.Line(1), Padded("ab cd")) << "the design was laid out";
        } else {
            for (int row = 1; row <= 5; ++row)
                EXPECT_EQ(h.program.design.Line(row), Padded(c.lines[static_cast<size_t>(row)]))
                    << "row " << row;
        }
        if (!ended) {
            const FieldRecord name = ReadFieldRecord(h.program.files.database, 1);
            // Skipped for the default screen and for cases judged by a screen they show. Clear is
            // included: it empties the design yet expects the stored position to remain "3 5 ".
            if (c.lines[1] != "DEFAULT" && c.shows == nullptr)
                EXPECT_EQ(name.Get(kRowPos) + name.Get(kColPos), c.name_position);
        }
        if (c.shows != nullptr) {
            // The screen that proves the command ran, such as a "Cannot start" message, need not
            // be the last one, so all recorded screens are searched.
            const bool shown = std::ranges::any_of(h.shown, [&](const Screen& s) {
                for (int row = 1; row <= 25; ++row)
                    if (test::Text(s, row, 1, 80).find(c.shows) != std::string::npos)
                        return true;
                return false;
            });
            EXPECT_TRUE(shown) << "never showed " << c.shows;
        }
        // With no file named, the null test comes first, so no path is built from a null pointer
        // and both sides are false. Only the file's existence is checked, not its contents.
        EXPECT_EQ(c.writes != nullptr && std::filesystem::exists(c.writes), c.writes != nullptr);
        // Commands that name no file must not save the design as a side effect. This relies on a
        // T.SCR written in an earlier case being gone when the next one runs.
        if (c.writes == nullptr)
            EXPECT_FALSE(std::filesystem::exists("T.SCR"));
    }
    // Walks the real menu, so a command added to any group fails until it has a case.
    for (const MenuGroup& group : CommandGroups())
        for (const MenuCommand& command : group.commands)
            EXPECT_TRUE(walked.contains(std::string(group.label) + "/" + command.label))
                << group.label << "/" << command.label << " has no case";
}

} // namespace
} // namespace zorbix
