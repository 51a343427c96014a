// Damaged, linked, special and hostile files met by the program: each row makes one, does
// what a user does, and checks the message and the bytes of every file of the folder and
// of a decoy folder outside it, before and after. Nothing may block.
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/start_up.h"
#include "editor/edit_screen.h"
#include "editor/field_keys.h"
#include "editor/program_database.h"
#include "editor/screen_file.h"
#include "editor/sub_source.h"
#include "index/index_file.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "recfield/recfield_lib.h"
#include "support/harness.h"
#include "support/hostile_folder.h"
#include "support/scripted_keyboard.h"

namespace zorbix {
namespace {

using test::FolderSnapshot;
using test::ReadFile;
using test::RowText;
using test::WriteFile;

FieldDefinition Field(const std::string& name, int row = 0, int col = 0)
{
    FieldDefinition f;
    f.name = name;
    f.length = 4;
    f.format = "####";
    f.row = row;
    f.col = col;
    return f;
}

// A decoy file of the size of two field records.
struct Decoy : test::Decoy {
    // 270 bytes is a whole number of 135-byte records, so a .FLD linked to the decoy cannot be
    // turned down for its size. The refusal has to come from the link itself.
    Decoy() : test::Decoy(2 * 135) {}
};

// Holds two sound databases side by side. The rows damage SAMPLE, while OTHER supplies files that
// exist but belong to someone else, such as OTHER.F2 and OTHER.FLD. SAMPLE has three fields, so
// cutting its .FLD to 270 bytes leaves the indexes naming a record 3 that is gone.
struct Hostile : test::Harness {
    Hostile()
    {
        CreateDatabase("SAMPLE", {Field("NAME", 5, 10), Field("CITY"), Field("ZIP")});
        CreateDatabase("OTHER", {Field("AGE"), Field("SEX")});
        // Keeps a copy of the screen at each key read, so a message is still found after a key has
        // closed it. The callback holds `this`, so the object has to stay where it was built.
        keys.on_read = [this](const Screen& s) { shown.push_back(s); };
    }
    // The start-up choice SAMPLE PROGRAM; a message is closed with a key.
    void StartSample()
    {
        // S picks SAMPLE and the blank closes the message. ScriptEnd is the expected way out: it
        // ends a program that goes on asking for keys.
        keys.Script({Char('S'), Char(' ')});
        EXPECT_THROW(RunProgram(program), ScriptEnd);
    }
    // On the sample database's design, F1, File and the item, then the keys the command
    // reads: as the editor runs it, so a file error shows as the key loop shows it.
    void InEditor(char item, const std::vector<Key>& script)
    {
        // Sets by hand the names that the start-up choice would give, then opens the database and
        // loads its fields before any key is handled. SAMPLE is sound here, since the rows that
        // use this damage other files.
        program.database_name = "SAMPLE.FLD";
        program.base_name = "SAMPLE";
        ASSERT_NO_THROW(OpenProgramDatabase(program));
        ReloadFieldTable(program);
        ClearDesign(program);
        program.design.SetLine(1, "a design");
        // F1 itself goes straight to HandleKey below, so the script starts with 1 for File and
        // then the item's digit.
        keys.Script({Char('1'), Char(static_cast<uint8_t>(item))});
        for (const Key key : script)
            keys.Push(key);
        // The command may return or may run out of keys, and both are accepted. What counts is
        // that no key is left: a command that stopped early would leave some unread.
        try {
            HandleKey(program, kF1);
        } catch (const ScriptEnd&) {
        }
        EXPECT_EQ(keys.Left(), 0u);
    }
    // Looks at one row of the screen at a time, so a text that the program splits over two rows is
    // not found. The messages looked for are therefore pieces that fit on one row.
    bool Shown(const std::string& text) const
    {
        for (const Screen& s : shown)
            for (int row = 1; row <= kScreenRows; ++row)
                if (RowText(s, row).find(text) != std::string::npos)
                    return true;
        return false;
    }
    // One screen for each key read, oldest first. The last is what the user had in view when the
    // keys ran out.
    std::vector<Screen> shown;
};

// A typed name: the field emptied, the characters, Enter, and a key for the message.
std::vector<Key> TypedKeys(const std::string& text)
{
    // "SUBX" becomes seven keys: Ctrl-E, the four characters, Enter and the blank.
    std::vector<Key> keys{kCtrlE};
    for (const char ch : text)
        keys.push_back(Char(static_cast<uint8_t>(ch)));
    keys.push_back(kEnter);
    keys.push_back(Char(' ')); // closes the message
    return keys;
}

// Overwrites the name of index n, counted from 1, in place. Padding or cutting the name to the
// field's width keeps the size of the .key, so the name is the one thing wrong with it. A long
// path may be cut, which is why the row that uses the decoy's path checks the message just up to
// the name.
void SetNodeName(const std::string& key_file, int n, const std::string& name)
{
    std::string d = ReadFile(key_file);
    std::string entry = name;
    entry.resize(kNodeNameWidth, ' ');
    d.replace(static_cast<size_t>(NodeNameOffset(n)), kNodeNameWidth, entry);
    WriteFile(key_file, d);
}

// A plain open of a FIFO for reading waits for a writer, and none comes here, so a program that
// opens it carelessly hangs the test. The old file goes first because mkfifo fails on a name that
// is taken.
void Fifo(const std::string& name)
{
    std::remove(name.c_str());
    ASSERT_EQ(mkfifo(name.c_str(), 0644), 0);
}

// remove() takes away the name itself, and symlink() needs that name to be free. The target is
// stored as given and is not opened here.
void Link(const std::string& name, const std::string& target)
{
    std::remove(name.c_str());
    ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0);
}

// The journal of a change killed after it saved the old bytes of `name`.
void LeaveJournal(const std::string& journal, const std::string& name)
{
    // The change has to be cut off by a real process death, so a child makes it. The parent waits
    // for the child before it looks for the journal.
    const pid_t child = fork();
    if (child == 0) {
        Journal* j = new Journal(journal); // never destroyed: the process dies mid-change
        const int fd = ::open(name.c_str(), O_RDWR);
        j->Protect(name, fd, 0, 135);
        // _exit skips destructors, exit handlers and the flushing of buffers, so the child neither
        // finishes the change nor runs on into the parent's tests.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(NameTaken(journal));
}

TEST(HostileFiles, EndWithAMessageAndChangeNothing)
{
    // `make` does the damage and gets the decoy so that links can point at it. `act` plays the
    // user. `message` is a piece of the text that must appear on some screen.
    struct Case {
        const char* what;
        std::function<void(const Decoy&)> make;
        std::function<void(Hostile&)> act;
        const char* message;
    };
    const auto start = [](Hostile& h) { h.StartSample(); };
    // The digits that pick these items in the File menu; InEditor sends them after the 1.
    enum : char { kLoad = '1', kSave = '2', kGenSub = '4', kDefaultScreen = '5' };
    // The inner function takes its own copy of the name, because it runs long after this call has
    // returned.
    const auto save_as = [](const std::string& name) {
        return [name](Hostile& h) { h.InEditor(kSave, TypedKeys(name)); };
    };
    // With a usable name the title is asked for too.
    const auto gen_sub_as = [](const std::string& name, bool titled = false) {
        return [name, titled](Hostile& h) {
            std::vector<Key> typed = TypedKeys(name);
            if (titled)
                typed.insert(typed.end() - 1, kEnter);
            h.InEditor(kGenSub, typed);
        };
    };
    // Enter takes the name the command offers, and the blank closes the message.
    const auto load = [](Hostile& h) { h.InEditor(kLoad, {kEnter, Char(' ')}); };
    const auto save = [](Hostile& h) { h.InEditor(kSave, {kEnter, Char(' ')}); };
    const auto default_screen = [](Hostile& h) { h.InEditor(kDefaultScreen, {Char(' ')}); };
    // Builds 25 blank lines of 80 and a record 26 with the given name, 2080 bytes in all. X.FLD is
    // a copy of a sound file, so a usable .FLD with the screen's own base name is there too, and
    // the error must still be about the name in record 26.
    const auto screen_naming = [](const std::string& record26) {
        std::string data(25 * 80, ' ');
        std::string name = record26;
        name.resize(80, ' ');
        WriteFile("X.SCR", data + name);
        WriteFile("X.FLD", ReadFile("SAMPLE.FLD"));
    };
    // The first rows damage the database and start the program, the next load a screen file with a
    // bad record 26, and the last write over something that must stay. Sizes are picked to trip
    // one check: 300 bytes is two records and 30 bytes over, while 100 * 32766 records is a whole
    // number of them but too many for an index.
    const Case cases[] = {
        {"a FIFO as the .key", [](const Decoy&) { Fifo("SAMPLE.key"); }, start,
         "Cannot open SAMPLE.key: not a regular file"},
        {"a FIFO as a node file", [](const Decoy&) { Fifo("SAMPLE.F2"); }, start,
         "Cannot open SAMPLE.F2: not a regular file"},
        {"a device as a node file", [](const Decoy&) { Link("SAMPLE.F1", "/dev/zero"); }, start,
         "Cannot open SAMPLE.F1: not a regular file"},
        {"a FIFO as the .FLD", [](const Decoy&) { Fifo("SAMPLE.FLD"); }, start,
         "Cannot open SAMPLE.FLD: not a regular file"},
        {"a folder as the .FLD",
         [](const Decoy&) {
             std::remove("SAMPLE.FLD");
             mkdir("SAMPLE.FLD", 0755);
         },
         start, "Cannot open SAMPLE.FLD: not a regular file"},
        {"a .key naming another database's node file",
         [](const Decoy&) { SetNodeName("SAMPLE.key", 2, "OTHER.F2"); }, start,
         "names the node file \"OTHER.F2\""},
        {"a .key naming a file outside the folder",
         [](const Decoy& d) { SetNodeName("SAMPLE.key", 1, d.victim); }, start,
         "index 1 names the node file"},
        {"a node file linked outside the folder",
         [](const Decoy& d) { Link("SAMPLE.F2", d.victim); }, start, "SAMPLE.F2"},
        {"a .FLD linked outside the folder", [](const Decoy& d) { Link("SAMPLE.FLD", d.victim); },
         start, "Cannot open SAMPLE.FLD: it is a symbolic link"},
        {"a .FLD cut to 300 bytes",
         [](const Decoy&) { WriteFile("SAMPLE.FLD", ReadFile("SAMPLE.FLD").substr(0, 300)); },
         start, "SAMPLE.FLD is damaged: its size, 300 bytes, is not a whole number of"},
        {"a .FLD of more records than an index holds",
         [](const Decoy&) { truncate("SAMPLE.FLD", 100 * 32766 * 135); }, start,
         "SAMPLE.FLD is damaged: it holds 3276600 records, more than the 32766"},
        {"an index naming a record the .FLD lacks",
         [](const Decoy&) { WriteFile("SAMPLE.FLD", ReadFile("SAMPLE.FLD").substr(0, 270)); },
         start, "index 1 names record 3, but SAMPLE.FLD holds 2"},
        {"a journal linked outside the folder",
         [](const Decoy& d) { Link("SAMPLE.jnl", d.victim); }, start,
         "Cannot roll back the unfinished change in SAMPLE.jnl"},
        {"a journal naming a file outside the database",
         [](const Decoy&) { LeaveJournal("SAMPLE.jnl", "OTHER.FLD"); }, start,
         "which is not the database's"},
        {"a screen file naming a node file as the database",
         [&](const Decoy&) { screen_naming("SAMPLE.F2"); }, load,
         "Cannot open SAMPLE.F2: not a .FLD file of the current folder"},
        {"a screen file naming the .key as the database",
         [&](const Decoy&) { screen_naming("SAMPLE.key"); }, load,
         "Cannot open SAMPLE.key: not a .FLD file of the current folder"},
        {"a screen file naming a .FLD linked outside",
         [&](const Decoy& d) {
             screen_naming("EVIL.FLD");
             Link("EVIL.FLD", d.victim);
         },
         load, "Cannot open EVIL.FLD: it is a symbolic link"},
        {"a screen file naming a .FLD of more records than an index holds",
         [&](const Decoy&) {
             // truncate() does not create a file, so an empty one is written first. It is then
             // stretched to 32767 whole records, one above the limit, so the count is wrong and
             // the size is not.
             screen_naming("BIG.FLD");
             WriteFile("BIG.FLD", "");
             truncate("BIG.FLD", 32767 * 135);
         },
         load, "BIG.FLD is damaged: it holds 32767 records, more than the 32766"},
        {"a screen file naming a folder",
         [&](const Decoy&) {
             screen_naming("DIR.FLD");
             mkdir("DIR.FLD", 0755);
         },
         load, "Cannot open DIR.FLD: not a regular file"},
        {"Save over a link outside the folder",
         [](const Decoy& d) { Link("SAMPLE.SCR", d.victim); }, save,
         "Cannot write SAMPLE.SCR: it is a symbolic link"},
        {"Save over a read-only file",
         [](const Decoy&) {
             // The old file has the size of a full screen file, so its mode is what stands in the
             // way of the write.
             WriteFile("SAMPLE.SCR", std::string(2080, 'o'));
             chmod("SAMPLE.SCR", 0444);
         },
         save, "Cannot write SAMPLE.SCR: Permission denied"},
        {"Save over a FIFO", [](const Decoy&) { Fifo("SAMPLE.SCR"); }, save,
         "Cannot write SAMPLE.SCR: not a regular file"},
        {"Save over a folder", [](const Decoy&) { mkdir("SAMPLE.SCR", 0755); }, save,
         "Cannot write SAMPLE.SCR: not a regular file"},
        {"Save as ../OUT", [](const Decoy&) {}, save_as("../OUT"),
         "Cannot write ../OUT.SCR: a name may not hold /, \\ or .."},
        {"Gen Sub as ../SUBX", [](const Decoy&) {}, gen_sub_as("../SUBX"),
         "Cannot write ../SUBX.bas: a name may not hold"},
        {"Gen Sub as A\\B", [](const Decoy&) {}, gen_sub_as("A\\B"),
         "Cannot write A\\B.bas: a name may not hold"},
        {"Gen Sub over a link outside the folder",
         [](const Decoy& d) { Link("SUBX.bas", d.victim); }, gen_sub_as("SUBX", true),
         "Cannot write SUBX.bas: it is a symbolic link"},
        {"Default Screen over a link outside the folder",
         [](const Decoy& d) { Link("SAMPLE.SCR", d.victim); }, default_screen,
         "Cannot write SAMPLE.SCR: it is a symbolic link"},
        {"Default Screen over a read-only file",
         [](const Decoy&) {
             WriteFile("SAMPLE.SCR", std::string(2080, 'o'));
             chmod("SAMPLE.SCR", 0444);
         },
         default_screen, "Cannot write SAMPLE.SCR: Permission denied"},
        {"Default Screen over a FIFO", [](const Decoy&) { Fifo("SAMPLE.SCR"); }, default_screen,
         "Cannot write SAMPLE.SCR: not a regular file"},
    };
    // Decoy and databases are made anew for each row, so the damage of one row cannot reach the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoy decoy;
        Hostile h;
        c.make(decoy);
        // Taken after the damage is done, so the damage is part of what must stay: a program that
        // repaired or removed the bad file would fail the row too.
        const auto folder_before = FolderSnapshot(".");
        // The folder above holds other work too: only the names a row could write there.
        const auto above = [] { return NameTaken("../OUT.SCR") || NameTaken("../SUBX.bas"); };
        // Compared with the state afterwards instead of being required to be false, so a file of
        // that name left there by other work does not fail the row.
        const bool above_before = above();
        const auto decoy_before = FolderSnapshot(decoy.path);
        c.act(h);
        // On a failure the screens go to standard error in the order they were shown, since the
        // message may have been replaced by a different one along the way.
        if (!h.Shown(c.message))
            for (const Screen& screen : h.shown)
                std::cerr << test::ScreenDump(screen) << "\n";
        EXPECT_TRUE(h.Shown(c.message))
            << c.message << "\n"
            << (h.shown.empty() ? "" : test::ScreenDump(h.shown.back()));
        // A new file in the folder, such as a temporary one left behind, makes the snapshots
        // differ as well.
        EXPECT_EQ(FolderSnapshot("."), folder_before);
        EXPECT_EQ(above(), above_before);
        EXPECT_EQ(FolderSnapshot(decoy.path), decoy_before);
        // Undoes the 0444 of the read-only rows. In rows without a SAMPLE.SCR the call fails and
        // its result is ignored.
        chmod("SAMPLE.SCR", 0644);
    }
}

// Opening reads: a sound database, opened and used in the editor, is byte for byte as it was,
// records past the trees' next records included.
TEST(HostileFiles, OpeningASoundDatabaseWritesNothing)
{
    Hostile h;
    WriteFile("SAMPLE.F2", ReadFile("SAMPLE.F2") + std::string(26, 'x')); // left by an old tree
    const auto before = FolderSnapshot(".");
    h.keys.Script({Char('S'), kF2, kEsc});
    EXPECT_THROW(RunProgram(h.program), ScriptEnd);
    // Shows that the database really was opened. Without this, a program that refused it would
    // pass the comparison below by doing nothing.
    EXPECT_TRUE(h.program.files.indexes.IsOpen(2));
    EXPECT_EQ(FolderSnapshot("."), before);
}

// A damaged database is refused before anything is used: no editor, the choice again.
TEST(HostileFiles, ADamagedDatabaseLeadsBackToTheChoice)
{
    Hostile h;
    SetNodeName("SAMPLE.key", 2, "OTHER.F2");
    h.StartSample();
    // Stops the test here when no screen was recorded, as back() on an empty vector is undefined.
    ASSERT_FALSE(h.shown.empty());
    EXPECT_NE(RowText(h.shown.back(), 22).find("Select Program Database"), std::string::npos);
    // Just the name of index 2 is bad, yet nothing may stay open: neither that index nor the .FLD,
    // which is sound.
    EXPECT_FALSE(h.program.files.indexes.IsOpen(2));
    EXPECT_FALSE(h.program.files.database.IsOpen());
}

} // namespace
} // namespace zorbix
