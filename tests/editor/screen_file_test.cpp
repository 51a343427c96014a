#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "editor/edit_screen.h"
#include "editor/history.h"
#include "editor/recovery.h"
#include "editor/screen_file.h"
#include "editor/undo_redo.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "recfield/recfield_lib.h"
#include "support/editor_harness.h"
#include "support/file_size_limit.h"

namespace zorbix {
namespace {

using test::ReadFile;
using test::RowOf;
using test::RowText;
using test::WriteFile;

FieldDefinition Field(const std::string& name, int row, int col)
{
    FieldDefinition f;
    f.name = name;
    f.length = 5;
    f.format = "#####";
    f.row = row;
    f.col = col;
    return f;
}

std::string Padded(const std::string& text)
{
    std::string record = text.substr(0, 80);
    record.resize(80, ' ');
    return record;
}

// The bytes of a screen file holding `lines` (row 1 first) and record 26 `name`.
std::string ScreenBytes(const std::vector<std::string>& lines, const std::string& name)
{
    std::string data;
    for (size_t row = 0; row < 25; ++row)
        data += Padded(row < lines.size() ? lines[row] : "");
    return data + Padded(name);
}

// The editor with the program database ABC open, its one field NAME placed at row 5,
// column 10, and a design of a few lines.
struct ScreenFile : test::Harness {
    ScreenFile()
    {
        CreateDatabase("ABC", {Field("NAME", 5, 10)});
        CreateDatabase("DEF", {Field("CITY", 7, 3), Field("ZIP", 8, 3)});
        Open("ABC.FLD");
        program.base_name = "ABC";
        ClearDesign(program);
        program.design.SetLine(1, "Hello");
        program.design.SetLine(3, "\xC9\xCD\xCD\xBB  \xDB\xDB\xDB\xDB\xDB");
        program.design.SetLine(25, std::string(79, '-') + "|");
        RecordScreens();
    }
    void Open(const std::string& name)
    {
        program.files.database = RecordFile::Open(name, 135, RecordFile::Mode::ReadWrite);
        program.database_name = name;
        ReloadFieldTable(program);
    }
    void Run(void (*command)(Program&), std::initializer_list<Key> script)
    {
        keys.Script(script);
        before = screen;
        command(program);
        EXPECT_EQ(keys.Left(), 0u);
    }
    std::vector<std::string> Lines() const
    {
        const auto lines = test::DesignLines(program.design);
        return {lines.begin() + 1, lines.end()};
    }

    Screen before;
};

TEST(SaveScreen, EscSavesUnderTheBaseNameAndLoadGivesTheLinesBack)
{
    ScreenFile f;
    const std::vector<std::string> design = f.Lines();
    f.Run(SaveScreen, {kEsc});
    EXPECT_TRUE(test::SameCells(f.before, f.screen));
    ASSERT_FALSE(f.shown.empty());
    EXPECT_NE(RowOf(f.shown[0], "Save this Screen as ..."), 0);
    EXPECT_NE(RowOf(f.shown[0], "ABC     "), 0);
    const std::string bytes = ReadFile("ABC.SCR");
    EXPECT_EQ(bytes.size(), 2080u);
    EXPECT_EQ(bytes, ScreenBytes(design, "ABC.FLD"));

    ClearDesign(f.program);
    f.program.fields.field_count = 0;
    f.Run(LoadScreen, {kEnter});
    for (int row = 1; row <= 25; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(f.program.design.Line(row), Padded(design[row - 1]));
        EXPECT_EQ(RowText(f.screen, row), Padded(design[row - 1]));
        EXPECT_EQ(f.screen.At(row, 40).attr, 0x17);
    }
    EXPECT_EQ(f.program.database_name, "ABC.FLD");
    EXPECT_EQ(f.program.fields.field_count, 1);
    // the map follows the field record, not the blocks of row 3
    EXPECT_EQ(f.program.design.FieldAt(5, 10), 1);
    EXPECT_EQ(f.program.design.FieldAt(3, 7), 0);
}

TEST(SaveScreen, TypedNameAndEmptiedName)
{
    ScreenFile f;
    f.keys.Type("new");
    f.Run(SaveScreen, {kEnter});
    EXPECT_EQ(ReadFile("NEW.SCR"), ScreenBytes(f.Lines(), "ABC.FLD"));

    f.Run(SaveScreen, {kCtrlE, kEnter});
    EXPECT_FALSE(FileExists("ABC.SCR"));
    EXPECT_EQ(ListFiles("*.SCR"), std::vector<std::string>{"NEW.SCR"});
    EXPECT_TRUE(test::SameCells(f.before, f.screen));
}

TEST(SaveScreen, OverwritesRecordsOneToTwentySixAndKeepsTheRest)
{
    ScreenFile f;
    const std::string tail = Padded("record 27");
    WriteFile("ABC.SCR", ScreenBytes({"old"}, "OLD.FLD") + tail);
    f.Run(SaveScreen, {kEnter});
    EXPECT_EQ(ReadFile("ABC.SCR"), ScreenBytes(f.Lines(), "ABC.FLD") + tail);
}

TEST(WriteScreenLines, WritesTheLinesAndLeavesRecord26)
{
    ScreenFile f;
    WriteScreenLines(f.program, "LINES");
    EXPECT_EQ(ReadFile("LINES.SCR"), ScreenBytes(f.Lines(), "").substr(0, 2000));

    const std::string rest = Padded("OTHER.FLD") + Padded("record 27");
    WriteFile("ABC.SCR", ScreenBytes({"old"}, "").substr(0, 2000) + rest);
    WriteScreenLines(f.program, "ABC");
    EXPECT_EQ(ReadFile("ABC.SCR"), ScreenBytes(f.Lines(), "").substr(0, 2000) + rest);
}

TEST(SaveScreen, AFailedWriteSaysWhyAndKeepsDesignAndOldFile)
{
    ScreenFile f;
    const std::string old = ScreenBytes({"old"}, "OLD.FLD");
    WriteFile("ABC.SCR", old);
    const std::vector<std::string> design = f.Lines();
    {
        test::FileSizeLimit full_disk(100);
        // F1, File, Save as the user reaches it: the key's work reports the failure.
        f.keys.Script({Char('1'), Char('2'), kEnter, Char(' ')});
        f.before = f.screen;
        HandleKey(f.program, kF1);
        EXPECT_EQ(f.keys.Left(), 0u);
    }
    ASSERT_FALSE(f.shown.empty());
    EXPECT_NE(RowOf(f.shown.back(), "Cannot write ABC.SCR: File too large"), 0)
        << test::ScreenDump(f.shown.back());
    EXPECT_NE(RowOf(f.shown.back(), "Press any key to continue"), 0);
    EXPECT_TRUE(test::SameCells(f.before, f.screen));
    EXPECT_EQ(f.Lines(), design);
    EXPECT_EQ(ReadFile("ABC.SCR"), old);
    EXPECT_EQ(ListFiles("ABC.SCR*").size(), 1u); // no temporary file left behind
}

// Load takes the database that record 26 names (a blank one: the .FLD of the screen file's
// base name), whatever the screen file is called. A name the folder does not hold gets the
// no-data-file notice; one that is refused refuses the Load with its reason.
TEST(LoadScreen, RecordTwentySixChoosesTheProgramDatabase)
{
    const std::string kNoDataFile = "You have't created a data file";
    struct Case {
        std::string screen, record26;
        std::string database; // the program database after the load
        int fields;
        std::string message; // "" for none
    };
    const Case cases[] = {
        {"ABC.SCR", "", "ABC.FLD", 1, ""},
        {"DEF.SCR", "", "DEF.FLD", 2, ""},
        {"X.SCR", "", "ABC.FLD", 1, kNoDataFile},
        {"CUST.SCR", "ABC.FLD", "ABC.FLD", 1, ""},
        {"X.SCR", "  DEF.FLD  ", "DEF.FLD", 2, ""},
        {"X.SCR", "def.fld", "def.fld", 2, ""},
        {"X.SCR", "GONE.FLD", "ABC.FLD", 1, kNoDataFile},
        {"X.SCR", "LINK.FLD", "ABC.FLD", 1, "Cannot open LINK.FLD: it is a symbolic link"},
        {"X.SCR", "../ABC.FLD", "ABC.FLD", 1, "Cannot open ../ABC.FLD: not a .FLD file of the"},
        {"X.SCR", "sub/DEF.FLD", "ABC.FLD", 1, "Cannot open sub/DEF.FLD: not a .FLD file of the"},
        {"X.SCR", "ABC.key", "ABC.FLD", 1, "Cannot open ABC.key: not a .FLD file of the current"},
        {"X.SCR", "DEF.F2", "ABC.FLD", 1, "Cannot open DEF.F2: not a .FLD file of the current"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen + " " + c.record26);
        ScreenFile f;
        ASSERT_EQ(symlink("DEF.FLD", "LINK.FLD"), 0);
        WriteFile(c.screen, ScreenBytes({"from X"}, c.record26));
        const std::vector<std::string> design = f.Lines();
        f.program.fields.field_count = 0;
        if (c.message.empty())
            f.Run(LoadScreen, {kEnter});
        else
            f.Run(LoadScreen, {kEnter, Char(' ')});
        // A database that is refused refuses the load: the design stays as it was.
        const std::string line1 = c.message.empty() ? Padded("from X") : Padded("Hello");
        EXPECT_EQ(f.program.design.Line(1), line1);
        if (!c.message.empty()) {
            EXPECT_EQ(f.Lines(), design);
        }
        EXPECT_EQ(f.program.database_name, c.database);
        if (c.message.empty()) {
            EXPECT_EQ(f.program.fields.field_count, c.fields);
        }
        EXPECT_EQ(f.program.base_name, "ABC");
        EXPECT_FALSE(FileExists("GONE.FLD"));
        if (!c.message.empty()) {
            ASSERT_EQ(f.shown.size(), 2u);
            EXPECT_NE(RowOf(f.shown[1], c.message), 0) << test::ScreenDump(f.shown[1]);
        }
        // the design shows once the message has gone
        EXPECT_EQ(RowText(f.screen, 1), line1);
        EXPECT_EQ(RowText(f.screen, 2), Padded(""));
    }
}

// Save As under another name, then Load: the same design and database come back.
TEST(LoadScreen, AScreenSavedUnderAnyNameLoadsBack)
{
    ScreenFile f;
    const std::vector<std::string> design = f.Lines();
    f.keys.Type("cust");
    f.Run(SaveScreen, {kEnter});
    ASSERT_TRUE(FileExists("CUST.SCR"));
    ASSERT_FALSE(FileExists("CUST.FLD"));
    ClearDesign(f.program);
    f.Run(LoadScreen, {kEnter});
    EXPECT_EQ(f.Lines()[0], Padded(design[0]));
    EXPECT_EQ(f.program.database_name, "ABC.FLD");
    EXPECT_EQ(f.program.design.FieldAt(5, 10), 1);
}

TEST(LoadScreen, AShortFileLoadsWhatItHas)
{
    ScreenFile f;
    WriteFile("ABC.SCR", "only line one");
    f.Run(LoadScreen, {kEnter});
    EXPECT_EQ(f.program.design.Line(1), Padded("only line one"));
    for (int row = 2; row <= 25; ++row)
        EXPECT_EQ(f.program.design.Line(row), Padded("")) << row;
    EXPECT_EQ(f.program.database_name, "ABC.FLD");

    std::remove("ABC.SCR");
    WriteScreenLines(f.program, "ABC"); // lines only, no record 26: ABC.FLD
    ClearDesign(f.program);
    f.Run(LoadScreen, {kEnter});
    EXPECT_EQ(f.program.design.Line(1), Padded("only line one"));
    EXPECT_EQ(f.program.database_name, "ABC.FLD");
}

// Nothing read, nothing lost: a screen file without its field file, no screen file to
// choose, one that cannot be read.
TEST(LoadScreen, WithoutAFileReadTheDesignStays)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        std::initializer_list<Key> keys;
        const char* message;
    };
    const Case cases[] = {
        {"no field file", [] { WriteFile("LONE.SCR", ScreenBytes({"lone"}, "NONE.FLD")); },
         {kEnter, Char(' ')}, "You have't created a data file"},
        {"no screen file", [] {}, {Char(' ')}, "No files could be found."},
        {"a screen file that cannot be read",
         [] {
             WriteFile("LOCK.FLD", "");
             WriteFile("LOCK.SCR", ScreenBytes({"locked"}, ""));
             chmod("LOCK.SCR", 0);
         },
         {kEnter, Char(' ')}, "LOCK.SCR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "a screen file that cannot be read" && geteuid() == 0)
            continue; // root reads it all the same
        ScreenFile f;
        c.make();
        for (int row = 1; row <= 25; ++row)
            RedrawLine(f.program, row);
        const std::vector<std::string> design = f.Lines();
        const FieldMap map = f.program.design.Map();
        f.Run(LoadScreen, c.keys);
        ASSERT_FALSE(f.shown.empty());
        EXPECT_NE(RowOf(f.shown.back(), c.message), 0) << test::ScreenDump(f.shown.back());
        EXPECT_EQ(f.Lines(), design);
        EXPECT_TRUE(f.program.design.Map() == map);
        EXPECT_EQ(f.program.database_name, "ABC.FLD");
        EXPECT_EQ(RowText(f.screen, 1), Padded("Hello"));
    }
}

// Ctrl-Z right after a Load that kept the program database gives back the design before
// it, field map and all; a Load of another database starts a new history.
TEST(LoadScreen, UndoAfterALoadGivesBackTheDesignBeforeIt)
{
    for (const char* record26 : {"ABC.FLD", "", "DEF.FLD"}) {
        SCOPED_TRACE(record26);
        ScreenFile f;
        WriteFile("ABC.SCR", ScreenBytes({"from X"}, record26));
        f.program.design.Map().At(3, 7) = 1; // the placeholder of NAME as the design had it
        StartHistory(f.program);
        const Design before = f.program.design;
        f.keys.Script({Char('1'), Char('1'), kEnter}); // F1, File, Load, ABC.SCR
        HandleKey(f.program, kF1);
        EXPECT_EQ(f.program.design.Line(1), Padded("from X"));
        f.keys.Script({});
        HandleKey(f.program, kCtrlZ);
        if (std::string(record26) == "DEF.FLD") {
            EXPECT_EQ(f.program.design.Line(1), Padded("from X")); // nothing to undo
            EXPECT_EQ(f.program.database_name, "DEF.FLD");
        } else {
            EXPECT_TRUE(f.program.design == before);
            EXPECT_EQ(RowText(f.screen, 1), Padded("Hello"));
        }
    }
}

// A screen file of another database opens it as the database choice does: its unfinished
// change is rolled back and both of its key indexes take the place of the old ones. A
// database that fails the opening checks leaves the current one and the design as they were.
TEST(LoadScreen, AnotherDatabaseIsOpenedWithItsChecksAndIndexes)
{
    {
        ScreenFile f;
        f.program.files.indexes.IndexOpen(1, "ABC.FLD");
        f.program.files.indexes.IndexOpen(2, "ABC.FLD");
        const std::string def = ReadFile("DEF.FLD");
        const pid_t child = fork();
        if (child == 0) { // a change of DEF killed after its first write
            auto* journal = new Journal("DEF.jnl");
            RecordFile file = RecordFile::Open("DEF.FLD", 135, RecordFile::Mode::ReadWrite);
            file.Attach(journal);
            file.Write(1, std::string(135, 'U'));
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_NE(ReadFile("DEF.FLD"), def);
        WriteFile("X.SCR", ScreenBytes({"from X"}, "DEF.FLD"));
        f.Run(LoadScreen, {kEnter});
        EXPECT_EQ(f.program.database_name, "DEF.FLD");
        EXPECT_EQ(ReadFile("DEF.FLD"), def);
        EXPECT_FALSE(FileExists("DEF.jnl"));
        EXPECT_EQ(f.program.files.indexes.KeyCount(2), 2); // DEF's name index: CITY and ZIP
        EXPECT_EQ(f.program.files.indexes.KeyCount(1), 2);
        EXPECT_EQ(f.program.design.FieldAt(7, 3), 1);
    }
    {
        ScreenFile f;
        f.program.files.indexes.IndexOpen(2, "ABC.FLD");
        std::string key = ReadFile("DEF.key");
        WriteFile("DEF.key", key.substr(0, 100)); // cut short
        WriteFile("X.SCR", ScreenBytes({"from X"}, "DEF.FLD"));
        const std::vector<std::string> design = f.Lines();
        f.Run(LoadScreen, {kEnter, Char(' ')});
        ASSERT_EQ(f.shown.size(), 2u);
        EXPECT_NE(RowOf(f.shown[1], "DEF.key"), 0) << test::ScreenDump(f.shown[1]);
        EXPECT_EQ(f.program.database_name, "ABC.FLD");
        EXPECT_EQ(f.Lines(), design);
        EXPECT_EQ(f.program.files.indexes.KeyCount(2), 1); // ABC's index is still open
        EXPECT_TRUE(f.program.files.database.IsOpen());
    }
}

} // namespace
} // namespace zorbix
