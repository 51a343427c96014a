/*
 * Drives the command menus with scripted keys and compares the result with the state before. Menus
 * paints a known design and copies screen and design; a test then queues keys, runs CommandMenu
 * and looks at shown, where entry n is the screen that was up when key n was read, counting from
 * 0. The size of shown therefore tells how many questions were asked, and Left() whether the whole
 * script was used. File names are relative and must land in m.dir, which the hand-over tests put
 * on PATH, so a Menus has to exist before files are made.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/command_menu.h"
#include "editor/edit_screen.h"
#include "editor/surface_keys.h"
#include "formats/field_record.h"
#include "support/harness.h"
#include "video/cells.h"

namespace zorbix {
namespace {

using test::Harness;
using test::ReadFile;
using test::SameCells;
using test::Text;
using test::WriteFile;

// A design on the screen, the cursor in the middle of it, and every screen kept as it was
// shown at a key read.
struct Menus : Harness {
    // The order matters: the design is painted first, then the cursor placed, then both copies are
    // taken, and recording starts last so that shown holds nothing but reads made by the test.
    Menus()
    {
        for (int row = 1; row <= 24; ++row) {
            std::string line(80, ' ');
            // The letter depends on row + col, so cells beside or above each other differ and a
            // restore that is off by one row or one column shows. Row 7, column 33 (index 32) gets
            // 'A' + 39 % 26 = 'N'.
            for (int col = 0; col < 80; ++col)
                line[static_cast<size_t>(col)] = static_cast<char>('A' + (row + col) % 26);
            // Both are needed: SetLine changes the design, RedrawLine brings the row to the
            // screen, and the tests compare each of them separately.
            program.design.SetLine(row, line);
            RedrawLine(program, row);
        }
        // Row 25 stays blank in the design; its status text goes straight to the screen, so it is
        // part of before but not of design_before.
        program.design.SetLine(25, std::string(80, ' '));
        pnc(screen, " ESC = cmds Ins=Off ", 25, 1, 0, 7);
        program.editor.row = 7;
        program.editor.col = 33;
        console.Locate(7, 33);
        console.ShowCursor(false); // as the editor leaves it before F1
        before = screen;
        design_before = program.design;
        RecordScreens();
    }

    void Run(std::initializer_list<Key> script)
    {
        // The script is queued before the menu starts, since the menu reads its first key at once.
        // A file error shown by the wrapper waits for a key too, so a script that provokes one
        // needs an extra key at its end.
        keys.Script(script);
        // As the key loop runs it: a file error is shown there.
        ShowingFileErrors(program, [this] { CommandMenu(program); });
    }

    // The program database's files, made by the project's own index and record code.
    void OpenDatabase()
    {
        program.database_name = "SAMPLE.FLD";
        program.base_name = "SAMPLE";
        // A separate manager creates the two indexes; the program's own manager then opens them
        // from disk, as it would existing files.
        IndexManager maker;
        maker.IndexCreate(1, "SAMPLE.FLD", 16, "SAMPLE");
        maker.IndexCreate(2, "SAMPLE.FLD", 16, "SAMPLE");
        {
            // The inner block ends the life of fld before the same file is opened again for
            // reading and writing below.
            RecordFile fld =
                RecordFile::Open("SAMPLE.FLD", kFieldRecordLength, RecordFile::Mode::Create);
            // Record 1 is a default FieldRecord, a known content that a test can read back to
            // prove that a reopened database works.
            fld.Write(1, FieldRecord().Bytes());
        }
        program.files.indexes.IndexOpen(1, "SAMPLE.FLD");
        program.files.indexes.IndexOpen(2, "SAMPLE.FLD");
        program.files.database =
            RecordFile::Open("SAMPLE.FLD", kFieldRecordLength, RecordFile::Mode::ReadWrite);
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves this function
        // only; the calling test runs on.
        ASSERT_TRUE(program.files.indexes.IsOpen(1));
        ASSERT_TRUE(program.files.indexes.IsOpen(2));
    }

    // True only if all three are open. Its negation would hold with just one of them closed, so a
    // test that expects everything closed has to ask for each file separately.
    bool DatabaseOpen() const
    {
        return program.files.database.IsOpen() && program.files.indexes.IsOpen(1) &&
               program.files.indexes.IsOpen(2);
    }

    Screen before;
    Design design_before;
};

// PATH for one test, put back after it.
class PathFor {
  public:
    // The old value is copied into a string before setenv runs, because setenv may invalidate the
    // pointer that getenv returned.
    explicit PathFor(const std::string& path) : old_(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        setenv("PATH", path.c_str(), 1);
    }
    // Being a destructor, it also restores PATH when a failed ASSERT leaves the test early.
    ~PathFor() { setenv("PATH", old_.c_str(), 1); }

  private:
    std::string old_;
};

// A stand-in sibling program: notes its name and its open files, then ends with status 7.
void MakeStandIn(const std::string& name)
{
    // $$ is the shell's own process, so the listing shows the descriptors that survived the exec,
    // as links to their files. A database file left open would appear there by name. Status 7
    // tells this script's end from an ordinary exit with 0 or 1.
    WriteFile(name, "#!/bin/sh\necho \"$0\" > marker\nls -l /proc/$$/fd > fds 2>&1\nexit 7\n");
    // The execute bit is what lets the script be started by name.
    std::filesystem::permissions(name, std::filesystem::perms::owner_all);
}

TEST(ShowHelpBox, ThirteenLinesWithTheFunctionKeysAligned)
{
    Menus m;
    m.keys.Script({kF5}); // an extended key closes it too
    ShowHelpBox(m.program.console);
    ASSERT_EQ(m.shown.size(), 1u);
    const Screen& box = m.shown[0];
    // 27 characters wide (the 255 keeps the blanks), 13 lines: box 31 x 17 at row 4, column 24.
    EXPECT_EQ(box.At(4, 24).ch, 201);
    // The far corner follows from the size: row 4 + 17 - 1 = 20, column 24 + 31 - 1 = 54. Border
    // and padding add 4 to the 13 lines and to the 27 characters.
    EXPECT_EQ(box.At(20, 54).ch, 188);
    EXPECT_EQ(box.At(4, 24).attr, 0x70);
    EXPECT_EQ(box.At(5, 55).attr, 0x07); // shadow
    EXPECT_EQ(box.At(21, 25).attr, 0x07);
    // Centred in the 29 columns inside the border: 25 + (29 - 21) / 2 = 29. The 17 characters of
    // the last line start at 25 + 6 = 31 in the same way.
    EXPECT_EQ(Text(box, 6, 29, 21), "Function Key Commands");
    const char* keys[] = {
        "F1 = COMMAND Menu         ", "F2 = Insert  Field        ", "F3 = Display Field Info   ",
        "F4 = Delete  Field Info   ", "F5 = Insert  Special Field", "F6 = Display Special Field",
        "F7 = Delete  Special Field", "F8 = Select ASC Char      ", "F9 = Print  ASC Char      ",
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(keys[i]);
        // Each key text has 26 characters and the 255 makes it 27. Without that last character the
        // trailing blanks would not count and the lines would be centred differently.
        EXPECT_EQ(Text(box, 8 + i, 26, 27), std::string(keys[i]) + "\xFF");
        EXPECT_EQ(box.At(8 + i, 26).attr, 0x70);
    }
    EXPECT_EQ(Text(box, 7, 25, 29), std::string(29, ' '));
    EXPECT_EQ(Text(box, 17, 25, 29), std::string(29, ' '));
    EXPECT_EQ(Text(box, 18, 31, 17), "any key to return");
    EXPECT_TRUE(SameCells(m.before, m.screen));
}

TEST(CommandMenu, MainMenuCentredWithTitleAndShadowThenPositionKept)
{
    Menus m;
    m.Run({Char('5'), Char('1')}); // Exit, To Editor: leaves without doing anything
    ASSERT_EQ(m.shown.size(), 2u);
    // The place written back is the row of the top border, but the first column inside the left
    // border, which itself stands in column 31.
    EXPECT_EQ(m.program.editor.menu_row, 10);
    EXPECT_EQ(m.program.editor.menu_col, 32);

    const Screen& main = m.shown[0];
    EXPECT_EQ(main.At(10, 31).ch, 201);
    // Five items and two borders give rows 10 to 16. The longest item has 15 characters, and with
    // a blank on each side and the borders that makes 19 columns, 31 to 49.
    EXPECT_EQ(main.At(16, 49).ch, 188);
    EXPECT_EQ(Text(main, 10, 34, 11), "[Main Menu]");
    EXPECT_EQ(main.At(10, 34).attr, 0x71); // blue on white
    const char* items[] = {"1 - File", "2 - Edit", "3 - Draw", "4 - Color Setup", "5 - Exit"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(items[i]);
        const std::string item = items[i];
        EXPECT_EQ(Text(main, 11 + i, 33, static_cast<int>(item.size())), item);
        EXPECT_EQ(main.At(11 + i, 32).ch, ' ');
    }
    EXPECT_EQ(Text(main, 11, 32, 17), " 1 - File        ");
    // Column 33 holds the digit. In the highlighted item it takes the highlight colour, not the
    // red of the other hot keys.
    EXPECT_EQ(main.At(11, 33).attr, 0x4F); // the highlighted first item
    EXPECT_EQ(main.At(12, 33).attr, 0x74); // hot key red on white
    EXPECT_EQ(main.At(12, 34).attr, 0x70);
    // The shadow is two columns wide beside the box and one row high below it. It starts one row
    // down and one column in, so (17, 31) and row 18 must be untouched.
    for (int row = 11; row <= 17; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(main.At(row, 50).attr, 0x07);
        EXPECT_EQ(main.At(row, 51).attr, 0x07);
        EXPECT_EQ(main.At(row, 51).ch, m.before.At(row, 51).ch); // shadow keeps the character
    }
    for (int col = 32; col <= 51; ++col)
        EXPECT_EQ(main.At(17, col).attr, 0x07);
    EXPECT_EQ(main.At(17, 31).attr, m.before.At(17, 31).attr);
    EXPECT_EQ(main.At(18, 32), m.before.At(18, 32));

    const Screen& exit = m.shown[1]; // submenu at the written-back place
    EXPECT_EQ(exit.At(10, 31).ch, 201);
    EXPECT_EQ(Text(exit, 10, 36, 6), "[Menu]");
    EXPECT_EQ(Text(exit, 11, 32, 15), " 1 - To Editor ");
    EXPECT_EQ(Text(exit, 14, 32, 15), " 4 - To DOS    ");
    EXPECT_EQ(exit.At(15, 31).ch, 200);

    EXPECT_TRUE(SameCells(m.before, m.screen));
    EXPECT_TRUE(m.program.design == m.design_before);
    EXPECT_FALSE(m.program.editor.end);
}

TEST(CommandMenu, EscInTheFileSubmenuGoesBackToTheMainMenu)
{
    Menus m;
    // Four reads: main menu, File submenu, main menu again after Esc, Exit submenu.
    m.Run({Char('1'), kEsc, Char('5'), Char('1')});
    ASSERT_EQ(m.shown.size(), 4u);
    const Screen& file = m.shown[1];
    EXPECT_EQ(file.At(10, 31).ch, 201);
    EXPECT_EQ(file.At(10, 52).ch, 187); // maxlen 18: right border in column 52
    EXPECT_EQ(Text(file, 10, 38, 6), "[Menu]");
    const char* items[] = {"1 - Load", "2 - Save", "3 - Change Progran", "4 - Gen Sub",
                           "5 - Default Screen"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(items[i]);
        EXPECT_EQ(Text(file, 11 + i, 33, static_cast<int>(std::string(items[i]).size())), items[i]);
    }
    EXPECT_TRUE(SameCells(m.shown[0], m.shown[2])); // the main menu again, as it was
    EXPECT_TRUE(SameCells(m.before, m.screen));
    EXPECT_EQ(m.program.editor.menu_row, 10);
    EXPECT_EQ(m.program.editor.menu_col, 32);
}

TEST(CommandMenu, EscInTheMainMenuIsIgnored)
{
    Menus m;
    // Each Esc costs one read and leaves the main menu up, so the first three screens are the same
    // and the fourth is the Exit submenu.
    m.Run({kEsc, kEsc, Char('5'), Char('1')});
    ASSERT_EQ(m.shown.size(), 4u);
    EXPECT_TRUE(SameCells(m.shown[0], m.shown[1]));
    EXPECT_TRUE(SameCells(m.shown[0], m.shown[2]));
    EXPECT_EQ(Text(m.shown[3], 11, 33, 13), "1 - To Editor");
    EXPECT_TRUE(SameCells(m.before, m.screen));
}

TEST(CommandMenu, DigitsAndEnterChooseItems)
{
    struct Case {
        const char* name;
        std::vector<Key> keys;
        bool change_program;
    };
    // Up on the first item wraps to the last, so Up and Enter open Exit, and the second Enter
    // takes its first item, To Editor. Down twice from item 1 reaches item 3. A digit without an
    // item is read and ignored.
    const std::vector<Case> cases = {
        {"1 3: Change Progran", {Char('1'), Char('3')}, true},
        {"Down Down Enter: Change Progran", {Char('1'), kDown, kDown, kEnter}, true},
        {"5 1: To Editor", {Char('5'), Char('1')}, false},
        {"Up Enter Enter: Exit, To Editor", {kUp, kEnter, kEnter}, false},
        {"digit past the items, then 1", {Char('5'), Char('9'), Char('1')}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menus m;
        // The keys come from a vector here, while Run takes an initializer list, so they are
        // pushed one by one.
        for (Key k : c.keys)
            m.keys.Push(k);
        CommandMenu(m.program);
        EXPECT_EQ(m.keys.Left(), 0u);
        // Comparing the two truth values also checks that the other cases do not end with
        // ChangeProgram.
        EXPECT_EQ(m.program.editor.end == EditorEnd::ChangeProgram, c.change_program);
        EXPECT_TRUE(m.program.design == m.design_before); // Change Progran saves nothing either
        EXPECT_TRUE(SameCells(m.before, m.screen));
    }
}

TEST(CommandMenu, EditAndDrawItemsReachTheirCommands)
{
    {
        Menus m;
        m.Run({Char('2'), Char('8')}); // Edit, Clear
        for (int row = 1; row <= 25; ++row)
            EXPECT_EQ(m.program.design.Line(row), std::string(80, ' '));
    }
    {
        Menus m;
        m.Run({Char('3'), Char('2'), Char('Y')}); // Draw, Vertical Line, yes
        // Starting a figure stores the cursor position, (7, 33) from the fixture, as its anchor
        // and changes no cell on the screen yet.
        EXPECT_TRUE(m.program.editor.drawing.Any());
        EXPECT_TRUE(m.program.editor.drawing.Has(FigureKind::VerticalLine));
        EXPECT_EQ(m.program.editor.anchor_row, 7);
        EXPECT_EQ(m.program.editor.anchor_col, 33);
        EXPECT_TRUE(SameCells(m.before, m.screen));
    }
}

TEST(CommandMenu, DefineAttributesLeavesScreenDesignAndCursorAsTheyWere)
{
    Menus m;
    m.console.Color(14, 4); // Cls must not take these colours onto the screen
    m.Run({Char('4'), Char('1')});
    EXPECT_EQ(m.keys.Left(), 0u);
    EXPECT_TRUE(SameCells(m.before, m.screen));
    EXPECT_TRUE(m.program.design == m.design_before);
    EXPECT_EQ(m.screen.cursor.row, 7);
    EXPECT_EQ(m.screen.cursor.col, 33);
    EXPECT_EQ(m.console.fg(), 14); // no setting changes
    EXPECT_EQ(m.console.bg(), 4);
}

TEST(CommandMenu, ExitAnsweredNoReturnsToTheEditorUnchanged)
{
    struct Case {
        uint8_t command, answer;
    };
    const Case cases[] = {{'2', 'N'}, {'2', 'n'}, {'3', 'N'}, {'3', 'n'}, {'4', 'N'}, {'4', 'n'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Exit " << c.command << ", answer " << c.answer);
        Menus m;
        m.OpenDatabase();
        // x and an arrow key are not answers
        m.Run({Char('5'), Char(c.command), Char('x'), kDown, Char(c.answer)});
        EXPECT_EQ(m.keys.Left(), 0u);
        // Main menu, Exit submenu, then the question three times: x and the arrow leave it up, and
        // the third read gets the answer.
        ASSERT_EQ(m.shown.size(), 5u);
        const Screen& ask = m.shown[2];
        // 38 wide, 8 high, centred: top 8, left 21
        EXPECT_EQ(ask.At(8, 21).ch, 201);
        // Row 8 + 8 - 1 = 15, column 21 + 38 - 1 = 58.
        EXPECT_EQ(ask.At(15, 58).ch, 188);
        EXPECT_EQ(Text(ask, 10, 27, 27), "Have you SAVE'd your screen");
        EXPECT_EQ(Text(ask, 11, 23, 34), "Do you still want to exit ZORBIX ?");
        EXPECT_EQ(Text(ask, 13, 37, 5), "(Y/N)");
        EXPECT_EQ(ask.At(13, 37).attr, 0x07); // the prompt in reverse colours
        EXPECT_TRUE(SameCells(m.before, m.screen));
        EXPECT_TRUE(m.program.design == m.design_before);
        EXPECT_EQ(m.program.editor.row, 7);
        EXPECT_EQ(m.program.editor.col, 33);
        EXPECT_EQ(m.screen.cursor.row, 7);
        EXPECT_EQ(m.screen.cursor.col, 33);
        // A no is taken before the keyboard is suspended for a hand-over.
        EXPECT_EQ(m.keys.suspends, 0);
        EXPECT_TRUE(m.DatabaseOpen());
    }
}

TEST(CommandMenu, ToDosClosesAllFilesAndEndsWithStatusZero)
{
    for (uint8_t answer : {'Y', 'y'}) {
        SCOPED_TRACE(answer);
        Menus m;
        m.OpenDatabase();
        m.keys.Script({Char('5'), Char('4'), Char(answer)});
        // To DOS returns here with the end recorded in the editor state and does not stop the
        // process, which is why the files can be checked afterwards.
        CommandMenu(m.program);
        EXPECT_EQ(m.program.editor.end, EditorEnd::ToDos);
        EXPECT_FALSE(m.program.files.database.IsOpen());
        EXPECT_FALSE(m.program.files.indexes.IsOpen(1));
        EXPECT_FALSE(m.program.files.indexes.IsOpen(2));
        EXPECT_EQ(m.keys.Left(), 0u);
    }
}

TEST(CommandMenu, FailedHandOverShowsTheReasonAndKeepsDesignAndDatabase)
{
    struct Case {
        uint8_t command;
        const char* program;
        bool present; // a file that is not executable
        const char* reason;
    };
    // A name that is nowhere on PATH and a file without the execute bit fail with different system
    // errors, and the notice must pass on the right one.
    const Case cases[] = {
        {'2', "tamrix71", false, "No such file or directory"},
        {'3', "molvek71", false, "No such file or directory"},
        {'2', "tamrix71", true, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.program << " " << c.reason);
        Menus m;
        m.OpenDatabase();
        if (c.present) {
            WriteFile(c.program, "#!/bin/sh\nexit 7\n");
            std::filesystem::permissions(c.program, std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write);
        }
        PathFor path(m.dir.Path()); // nothing runnable of that name on it
        // The last key closes the notice, which is the fourth screen after main menu, submenu and
        // question.
        m.Run({Char('5'), Char(c.command), Char('Y'), Char(' ')});
        EXPECT_EQ(m.keys.Left(), 0u);
        // One suspend matched by one resume: the keyboard is handed over for the attempt and taken
        // back when it fails.
        EXPECT_EQ(m.keys.suspends, 1);
        EXPECT_EQ(m.keys.resumes, 1);
        ASSERT_EQ(m.shown.size(), 4u);
        const std::string text = std::string("Cannot start ") + c.program + ": " + c.reason;
        const Screen& notice = m.shown[3];
        bool found = false;
        // All rows are searched, so the test does not depend on where the notice stands.
        for (int row = 1; row <= 25 && !found; ++row)
            found = test::RowUtf8(notice, row).find(text) != std::string::npos;
        EXPECT_TRUE(found) << test::ScreenDump(notice);
        bool press = false;
        for (int row = 1; row <= 25 && !press; ++row)
            press =
                test::RowUtf8(notice, row).find("Press any key to continue") != std::string::npos;
        EXPECT_TRUE(press);
        EXPECT_TRUE(SameCells(m.before, m.screen));
        EXPECT_TRUE(m.program.design == m.design_before);
        EXPECT_TRUE(m.DatabaseOpen()); // usable again after the files were closed
        // Reading the record back shows that the reopened file is usable, not merely marked open.
        EXPECT_EQ(m.program.files.database.Read(1), FieldRecord().Bytes());
    }
}

TEST(CommandMenu, FailedHandOverWithTheDatabaseGoneSaysSoAndGoesOn)
{
    Menus m;
    m.OpenDatabase();
    PathFor path(m.dir.Path());
    // This replaces the recording set up by the fixture, so it has to fill shown itself.
    m.keys.on_read = [&m](const Screen& s) {
        m.shown.push_back(s);
        // The second read is the Exit submenu. Removing a file that is open takes away its name
        // but not the open handle, so the loss is noticed only when the database is reopened after
        // the failed start.
        if (m.shown.size() == 2) // the exit question is next: the field file goes meanwhile
            std::filesystem::remove("SAMPLE.FLD");
    };
    // The two blanks close two notices: first that the program cannot start, then the file error
    // that names SAMPLE.FLD.
    m.Run({Char('5'), Char('2'), Char('Y'), Char(' '), Char(' ')});
    EXPECT_EQ(m.keys.Left(), 0u);
    ASSERT_EQ(m.shown.size(), 5u);
    bool found = false;
    for (int row = 1; row <= 25 && !found; ++row)
        found = test::RowUtf8(m.shown[4], row).find("SAMPLE.FLD") != std::string::npos;
    EXPECT_TRUE(found) << test::ScreenDump(m.shown[4]);
    EXPECT_FALSE(m.program.files.database.IsOpen());
    EXPECT_TRUE(SameCells(m.before, m.screen));
    EXPECT_TRUE(m.program.design == m.design_before);
}

using CommandMenuDeathTest = testing::Test;

// GoogleTest runs suites whose names end in DeathTest before the others.
TEST(CommandMenuDeathTest, HandOverStartsTheSiblingInThisProgramsPlace)
{
    struct Case {
        uint8_t command;
        const char* program;
    };
    const Case cases[] = {{'2', "tamrix71"}, {'3', "molvek71"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Menus m;
        m.OpenDatabase();
        MakeStandIn(c.program);
        const std::string path = m.dir.Path() + ":/usr/bin:/bin";
        EXPECT_EXIT(
            {
                setenv("PATH", path.c_str(), 1);
                m.Run({Char('5'), Char(c.command), Char('Y')});
            },
            testing::ExitedWithCode(7), "");
        // The child wrote both files into the shared directory, so the parent can read them once
        // it has ended.
        EXPECT_NE(ReadFile("marker").find(c.program), std::string::npos);
        EXPECT_EQ(ReadFile("fds").find("SAMPLE"), std::string::npos) << ReadFile("fds");
    }
}

} // namespace
} // namespace zorbix
