/*
 * Drives RunProgram with scripted keys and checks which screen was up and which files were open at
 * each key read. StartUp hooks the scripted keyboard, so each recorded read adds a snapshot to
 * `reads`, and the tests then pick snapshots by position: 0 is the first choice screen, 1 is what
 * the first key led to. A script that leaves the program running ends in a ScriptEnd exception,
 * while leaving by menu or Ctrl-C is tested without Run. Databases, odd files and limits have to
 * be set up between making the StartUp and running the script.
 */
#include "app/start_up.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/files.h"
#include "recfield/recfield_lib.h"
#include "support/harness.h"
#include "support/scripted_keyboard.h"

namespace zorbix {
namespace {

using test::RowOf;
using test::RowText;
using test::WriteFile;

FieldDefinition Field(const std::string& name)
{
    FieldDefinition f;
    f.name = name;
    // The length and the format go together: 4 characters, one # for each.
    f.length = 4;
    f.format = "####";
    return f;
}

// Comparing with 0 demands that row 25 begins with the text; finding it further along the row does
// not count.
bool InEditor(const Screen& screen) { return RowText(screen, 25).find(" ESC = cmds") == 0; }
bool InChoice(const Screen& screen)
{
    // RowOf gives 0 for text that is not on the screen, so the three entries may stand on any row,
    // but the heading must be on row 22.
    return RowOf(screen, "SAMPLE PROGRAM") != 0 && RowOf(screen, "USER   PROGRAM") != 0 &&
           RowOf(screen, "NEW    PROGRAM") != 0 && RowOf(screen, "Select Program Database") == 22;
}

// What the program holds open at one key read.
struct Seen {
    // These are copies, because the tests look at them after the run, when the live program has
    // moved on or closed its files.
    bool editor = false, choice = false;
    bool database_open = false, index1 = false, index2 = false;
    std::string database_file, database_name, base_name;
    int fields = 0;
    Screen screen;
};

struct StartUp : test::Harness {
    StartUp()
    {
        // The hook keeps `this`, so a StartUp must stay where it was made and not be copied or
        // moved.
        keys.on_read = [this](const Screen& s) {
            Seen seen;
            seen.editor = InEditor(s);
            seen.choice = InChoice(s);
            seen.database_open = program.files.database.IsOpen();
            seen.database_file = program.files.database.Name();
            seen.index1 = program.files.indexes.IsOpen(1);
            seen.index2 = program.files.indexes.IsOpen(2);
            seen.database_name = program.database_name;
            seen.base_name = program.base_name;
            seen.fields = program.fields.field_count;
            seen.screen = s;
            reads.push_back(seen);
        };
    }
    // For scripts that leave the program waiting for another key. When every key counts as a read,
    // n keys give n + 1 snapshots.
    void Run(std::initializer_list<Key> script)
    {
        keys.Script(script);
        EXPECT_THROW(RunProgram(program), ScriptEnd);
    }

    std::vector<Seen> reads;
};

TEST(RunProgram, EscIsIgnoredAndAMissingSampleBringsTheChoiceBack)
{
    StartUp t;
    t.Run({kEsc, kEnter, Char('s')});
    ASSERT_EQ(t.reads.size(), 4u); // the last read finds the keys used up
    for (const Seen& seen : t.reads) {
        EXPECT_TRUE(seen.choice) << test::ScreenDump(seen.screen);
        EXPECT_FALSE(seen.database_open);
    }
    EXPECT_NE(
        RowText(t.reads[0].screen, 25).find("Press  \x18 for last \x19 for next  ENTER to select"),
        std::string::npos);
    // The chosen name stays set although the database could not be opened, so a name alone does
    // not mean an open file.
    EXPECT_EQ(t.program.database_name, "SAMPLE.FLD");
    EXPECT_TRUE(ListFiles("*").empty()); // nothing was created
}

// The design surface's own keys are no keys at the start-up choice: the same reads as above.
TEST(RunProgram, TheSurfacesBlockKeysAreNoKeysAtTheChoice)
{
    StartUp t;
    // Six keys but four reads: the three block keys leave no snapshot, and Esc, Enter and s plus
    // the final read make four.
    t.Run({kCtrlB, kEsc, kCtrlV, kEnter, kCtrlX, Char('s')});
    EXPECT_EQ(t.reads.size(), 4u);
    EXPECT_EQ(t.program.database_name, "SAMPLE.FLD");
}

// The only way out of the choice without a sibling program or a database; elsewhere Ctrl-C
// is no key at all.
TEST(RunProgram, CtrlCEndsTheChoiceAndNothingElse)
{
    {
        StartUp t;
        // Run would expect ScriptEnd, but here TerminalSignal must come out of RunProgram. The
        // read that delivers Ctrl-C is recorded too, hence two snapshots.
        t.keys.Script({kDown, kCtrlC});
        try {
            RunProgram(t.program);
            ADD_FAILURE() << "Ctrl-C did not end the choice";
        } catch (const TerminalSignal& signal) {
            EXPECT_EQ(signal.signo, SIGINT);
        }
        ASSERT_EQ(t.reads.size(), 2u);
        EXPECT_TRUE(t.reads[1].choice);
    }
    {
        StartUp t;
        CreateDatabase("SAMPLE", {Field("NAME")});
        // S opens the editor, and the other three keys go to it. Row 1 reading "ab" shows that
        // Ctrl-C neither typed anything nor stopped the b after it.
        t.Run({Char('S'), Char('a'), kCtrlC, Char('b')});
        // In the editor Ctrl-C is the block copy: without a marked block it does nothing.
        ASSERT_EQ(t.reads.size(), 5u);
        EXPECT_TRUE(t.reads[4].editor);
        EXPECT_EQ(RowText(t.reads[4].screen, 1).substr(0, 3), "ab ");
        EXPECT_FALSE(t.program.console.keyboard.CtrlCEndsNow());
    }
}

TEST(RunProgram, SampleOpensItsIndexesAndFieldsForTheEditor)
{
    StartUp t;
    CreateDatabase("SAMPLE", {Field("NAME"), Field("CITY"), Field("ZIP")});
    t.Run({Char('S')});
    ASSERT_EQ(t.reads.size(), 2u);
    const Seen& editor = t.reads[1];
    EXPECT_TRUE(editor.editor);
    EXPECT_TRUE(editor.database_open);
    EXPECT_EQ(editor.database_file, "SAMPLE.FLD");
    EXPECT_TRUE(editor.index1);
    EXPECT_TRUE(editor.index2);
    EXPECT_EQ(editor.fields, 3);
    EXPECT_EQ(editor.base_name, "SAMPLE");
}

TEST(RunProgram, ChangeProgranClosesAllAndASecondDatabaseReplacesTheFirst)
{
    StartUp t;
    CreateDatabase("SAMPLE", {Field("NAME"), Field("CITY"), Field("ZIP")});
    CreateDatabase("OTHER", {Field("A"), Field("B")});
    // Set beforehand so that the last check can tell a cleared title from one that was never set.
    t.program.sub_title = "OLD TITLE";
    // sample; F1 File Change Progran; user database: the list holds OTHER then SAMPLE
    t.Run({Char('S'), kF1, Char('1'), Char('3'), Char('U'), kEnter});
    // Six keys and the final read: 0 is the choice, 1 the editor, 2 and 3 the menus, 4 the choice
    // again, 5 the database list, 6 the editor on OTHER.
    ASSERT_EQ(t.reads.size(), 7u);
    EXPECT_TRUE(t.reads[1].editor);
    EXPECT_EQ(t.reads[1].database_file, "SAMPLE.FLD");
    const Seen& again = t.reads[4];
    EXPECT_TRUE(again.choice) << test::ScreenDump(again.screen);
    EXPECT_FALSE(again.database_open);
    EXPECT_FALSE(again.index1);
    EXPECT_FALSE(again.index2);
    EXPECT_NE(RowOf(t.reads[5].screen, "OTHER   .FLD"), 0) << test::ScreenDump(t.reads[5].screen);
    const Seen& second = t.reads[6];
    EXPECT_TRUE(second.editor);
    EXPECT_EQ(second.database_file, "OTHER.FLD");
    EXPECT_EQ(second.database_name, "OTHER.FLD");
    EXPECT_EQ(second.base_name, "OTHER");
    EXPECT_EQ(second.fields, 2);
    EXPECT_TRUE(second.index1 && second.index2);
    EXPECT_EQ(t.program.sub_title, "");
}

TEST(RunProgram, ToDosEndsWithStatusZeroAndClosesAll)
{
    StartUp t;
    CreateDatabase("SAMPLE", {Field("NAME")});
    // The program returns by itself here, so no ScriptEnd is expected, and no key may be left
    // over.
    t.keys.Script({Char('S'), kF1, Char('5'), Char('4'), Char('Y')});
    EXPECT_EQ(RunProgram(t.program), 0);
    EXPECT_EQ(t.keys.Left(), 0u);
    EXPECT_FALSE(t.program.files.database.IsOpen());
    EXPECT_FALSE(t.program.files.indexes.IsOpen(1));
}

TEST(RunProgram, AUserChoiceOfNothingBringsTheChoiceBack)
{
    StartUp t;
    t.Run({Char('U'), Char(' ')}); // no *.FLD: the chooser says so
    ASSERT_EQ(t.reads.size(), 3u);
    EXPECT_NE(RowOf(t.reads[1].screen, "No files could be found."), 0);
    EXPECT_EQ(t.program.database_name, "");
    EXPECT_TRUE(t.reads[2].choice);
}

TEST(RunProgram, EscInTheUserListBringsTheChoiceBackWithNothingOpened)
{
    StartUp t;
    // An empty file is enough to be listed, and Esc leaves the list before anything opens it.
    WriteFile("OTHER.FLD", "");
    t.Run({Char('U'), kEsc});
    ASSERT_EQ(t.reads.size(), 3u);
    EXPECT_NE(RowOf(t.reads[1].screen, "OTHER   .FLD"), 0) << test::ScreenDump(t.reads[1].screen);
    EXPECT_TRUE(t.reads[2].choice);
    EXPECT_FALSE(t.reads[2].database_open);
    EXPECT_EQ(t.program.database_name, "");
}

TEST(RunProgram, ADatabaseThatCannotBeOpenedSaysWhyAndCreatesNothing)
{
    struct Case {
        const char* name;
        void (*make)();
        std::string message;
    };
    const Case cases[] = {
        {"no key index", [] { WriteFile("SAMPLE.FLD", ""); }, "SAMPLE.key"},
        {"short key index",
         [] {
             // A complete database comes first, so the five-byte key file is the only thing wrong
             // with it.
             CreateDatabase("SAMPLE", {Field("NAME")});
             WriteFile("SAMPLE.key", "short");
         },
         "SAMPLE.key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartUp t;
        c.make();
        // Taken after the setup and before the run: the file list shows up anything created, and
        // the key file's bytes show up a repair in place.
        const std::vector<std::string> files = ListFiles("*");
        const std::string key_file = test::ReadFile("SAMPLE.key");
        t.Run({Char('S'), Char(' ')});
        ASSERT_EQ(t.reads.size(), 3u);
        EXPECT_NE(RowOf(t.reads[1].screen, c.message), 0) << test::ScreenDump(t.reads[1].screen);
        EXPECT_NE(RowOf(t.reads[1].screen, "Press any key to continue"), 0);
        EXPECT_TRUE(t.reads[2].choice);
        EXPECT_FALSE(t.reads[2].database_open || t.reads[2].index1 || t.reads[2].index2);
        EXPECT_EQ(ListFiles("*"), files);
        EXPECT_EQ(test::ReadFile("SAMPLE.key"), key_file);
    }
}

// The open file descriptors of this process.
std::vector<int> OpenDescriptors()
{
    // With 0, 1 and 2 open, dup gives 3; once closed, 3 is taken by the directory listing and left
    // out of the result. Nothing else may open a descriptor in between.
    const int listing = dup(0); // the lowest free one, which the listing itself takes
    close(listing);
    std::vector<int> fds;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        if (const int fd = std::stoi(entry.path().filename().string()); fd != listing)
            fds.push_back(fd);
    return fds;
}

TEST(RunProgram, AFieldFileThatCannotBeOpenedSaysWhy)
{
    // Root opens any file for writing, so the .FLD open is made to fail by leaving the
    // process exactly the descriptors the two key indexes take.
    StartUp t;
    CreateDatabase("SAMPLE", {Field("NAME")});
    const size_t before = OpenDescriptors().size();
    // Measured by opening both indexes once, rather than assumed. The block closes them again
    // before the open descriptors are listed for the limit.
    size_t index_fds = 0;
    {
        IndexManager indexes;
        indexes.IndexOpen(1, "SAMPLE.FLD");
        indexes.IndexOpen(2, "SAMPLE.FLD");
        index_fds = OpenDescriptors().size() - before;
    }
    const std::vector<int> open = OpenDescriptors();
    // The limit is one above the highest descriptor number allowed. It rises until index_fds free
    // numbers lie below it, then passes any open ones that follow. With 0, 1, 2 and 5 open and two
    // needed, 3 and 4 are counted and the limit ends at 6.
    rlim_t limit = 0;
    for (size_t free_slots = 0;
         free_slots < index_fds || std::count(open.begin(), open.end(), static_cast<int>(limit));
         ++limit)
        if (std::count(open.begin(), open.end(), static_cast<int>(limit)) == 0)
            ++free_slots;
    struct rlimit old_limit {};
    getrlimit(RLIMIT_NOFILE, &old_limit);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = limit;
    setrlimit(RLIMIT_NOFILE, &small);
    t.keys.Script({Char('S'), Char(' ')});
    EXPECT_THROW(RunProgram(t.program), ScriptEnd);
    // Restored before the first ASSERT, which could leave the test early and keep the small limit
    // for the tests after it.
    setrlimit(RLIMIT_NOFILE, &old_limit);
    ASSERT_EQ(t.reads.size(), 3u);
    EXPECT_NE(RowOf(t.reads[1].screen, "Cannot open SAMPLE.FLD: Too many open files"), 0)
        << test::ScreenDump(t.reads[1].screen);
    EXPECT_TRUE(t.reads[2].choice);
    // Both indexes had been opened before the .FLD failed, so they must have been closed again on
    // the way back.
    EXPECT_FALSE(t.reads[2].index1 || t.reads[2].index2);
}

TEST(RunProgram, NewProgramThatCannotStartSaysWhyAndComesBack)
{
    StartUp t;
    const char* old_path = std::getenv("PATH");
    // Copied, because the pointer from getenv may no longer hold the old value after setenv.
    const std::string saved = old_path ? old_path : "";
    setenv("PATH", t.dir.Path().c_str(), 1); // a folder without tamrix71
    t.Run({Char('N'), Char(' ')});
    setenv("PATH", saved.c_str(), 1);
    ASSERT_EQ(t.reads.size(), 3u);
    // The terminal is handed over and taken back exactly once, even though the other program never
    // started.
    EXPECT_EQ(t.keys.suspends, 1);
    EXPECT_EQ(t.keys.resumes, 1);
    EXPECT_NE(RowOf(t.reads[1].screen, "Cannot start tamrix71: No such file or directory"), 0)
        << test::ScreenDump(t.reads[1].screen);
    EXPECT_TRUE(t.reads[2].choice);
}

} // namespace
} // namespace zorbix
