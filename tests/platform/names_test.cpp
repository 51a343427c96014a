/*
 * Exercises the file-name rules as plain tables, then the file layer against real links, FIFOs,
 * folders and killed processes. The file-system tests first build a TempDir, which becomes the
 * working folder, so relative names such as A.SCR land there. Where a write could leak through a
 * link, a Decoy outside that folder holds a victim whose bytes are compared at the end. A refusal
 * is expected as a FileError with the directory entry unchanged; a successful save must leave no
 * temporary of its own behind.
 */
#include "platform/names.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/record_file.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(TypedNameFault, OnlyNamesOfTheCurrentFolder)
{
    for (const char* name : {"OUT", "MYSCR", "A.B", "x-1", ".hidden"})
        EXPECT_EQ(TypedNameFault(name), "") << name;
    // The result is a fault text, so any non-empty answer is a refusal. "A\\B" is refused although
    // a backslash is an ordinary character in a POSIX name, and "X..Y" although its two dots are
    // no path component. A single leading dot, as in ".hidden" above, is accepted.
    for (const char* name : {"../OUT", "..", "/tmp/X", "a/b", "A\\B", "..\\X", "X..Y"})
        EXPECT_NE(TypedNameFault(name), "") << name;
}

TEST(IsDosName, EightLettersAndAThreeLetterExtension)
{
    struct Case {
        const char* name;
        bool dos;
    };
    // "_-$~!#%&" fills all eight places with punctuation, while NINECHARS is one letter too long
    // and ABC.FLDX has an extension of four. The last name is five bytes long, so its length would
    // pass: it is refused for its non-ASCII bytes.
    const Case cases[] = {
        {"SAMPLE", true},     {"SAMPLE.FLD", true},
        {"sample.fld", true}, {"PROGRAMS", true},
        {"A", true},          {"_-$~!#%&", true},
        {"@1.X", true},       {"VERYLONGNAME", false},
        {"NINECHARS", false}, {"ABC.FLDX", false},
        {"", false},          {".FLD", false},
        {"A B", false},       {"A+B", false},
        {"A.B.C", false},     {"\xC3\xA9T\xC3\xA9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDosName(c.name), c.dos) << c.name;
}

// A folder outside the working folder, holding a file no write may reach.
struct Decoy {
    Decoy()
    {
        // mkdtemp overwrites the six X's in place, so the template must be a writable array. It
        // returns a pointer into that array, which path copies before the array goes out of scope.
        char name[] = "/tmp/zorbix-decoy-XXXXXX";
        path = mkdtemp(name);
        victim = path + "/victim";
        WriteFile(victim, "victim bytes");
    }
    ~Decoy() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string path, victim;
};

TEST(ReplaceFile, RefusesLinksSpecialFilesAndFilesItMayNotWrite)
{
    struct Case {
        const char* what;
        std::function<bool(const Decoy&)> make; // false: this user cannot make the case
        const char* error;
    };
    const Case cases[] = {
        {"a link outside", [](const Decoy& d) { return symlink(d.victim.c_str(), "A.SCR") == 0; },
         "Cannot write A.SCR: it is a symbolic link"},
        {"a dangling link",
         [](const Decoy& d) { return symlink((d.path + "/new").c_str(), "A.SCR") == 0; },
         "Cannot write A.SCR: it is a symbolic link"},
        {"a FIFO", [](const Decoy&) { return mkfifo("A.SCR", 0644) == 0; },
         "Cannot write A.SCR: not a regular file"},
        {"a folder", [](const Decoy&) { return mkdir("A.SCR", 0755) == 0; },
         "Cannot write A.SCR: not a regular file"},
        {"mode 0444",
         [](const Decoy&) {
             // A save that renames a temporary over the name needs write permission on the folder
             // alone, so the file's own mode has to be checked separately. Root can make this case
             // too, and the same refusal is expected there.
             WriteFile("A.SCR", "old");
             return chmod("A.SCR", 0444) == 0;
         },
         "Cannot write A.SCR: Permission denied"},
        {"another owner",
         [](const Decoy&) {
             WriteFile("A.SCR", "old");
             return chown("A.SCR", 4242, 4242) == 0; // only root can give a file away
         },
         "Cannot write A.SCR: it belongs to another user"},
    };
    std::string not_tried;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoy decoy;
        TempDir dir;
        // An ordinary user cannot do the chown, so that case is noted and passed over. For root
        // every case must be possible, and a failure there is an error of the setup.
        if (!c.make(decoy)) {
            ASSERT_NE(geteuid(), 0u) << "root could not make the case";
            not_tried += std::string(not_tried.empty() ? "" : ", ") + c.what;
            continue;
        }
        // lstat describes the link itself; stat would follow it and miss a link that had been
        // replaced by a regular file.
        struct stat before {};
        lstat("A.SCR", &before);
        try {
            ReplaceFile("A.SCR", "new", true);
            FAIL() << "replaced";
        } catch (const FileError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        struct stat after {};
        lstat("A.SCR", &after);
        // A rename over the name would bring in a new inode even if the contents looked right.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(ReadFile(decoy.victim), "victim bytes");
        // This name is the target of the dangling link; it would exist if the save had opened the
        // link for creation.
        EXPECT_FALSE(NameTaken(decoy.path + "/new"));
        for (const auto& entry : std::filesystem::directory_iterator("."))
            EXPECT_EQ(entry.path().filename().string().find("zorbix-save"), std::string::npos);
        chmod("A.SCR", 0644);
    }
    // The skip comes after the loop, so the cases that could be made have been checked and their
    // failures still count.
    if (!not_tried.empty())
        GTEST_SKIP() << "not tried, only root can make them: " << not_tried;
}

// Temporaries of saves killed before their rename go with the next save of that name;
// the user's files that only look alike stay, and so does anything that is not a regular
// file.
TEST(ReplaceFile, LeavesNoTemporaryAndRemovesStaleOnesOfItsOwn)
{
    TempDir dir;
    WriteFile(".A.SCR.zorbix-save-Ab12Cd", "stale");
    const char* const kept[] = {
        "A.SCR.~Ab12Cd", // the user's, as NAME.~Notes1 is
        "A.SCR.~Notes1",
        ".A.SCR.zorbix-save-short",   // five characters
        ".A.SCR.zorbix-save-Ab12C!",  // not a letter or digit
        ".B.SCR.zorbix-save-Ab12Cd",  // another name's
        ".A.SCR.zorbix-save-Ab12Cde", // seven
    };
    for (const char* name : kept)
        WriteFile(name, "not ours");
    // Dir123 and Link12 are well-formed endings of six letters or digits, so their type alone
    // keeps them. The link leads to a regular file, so a check that followed it would take it for
    // a stale temporary.
    ASSERT_EQ(mkdir(".A.SCR.zorbix-save-Dir123", 0700), 0);
    ASSERT_EQ(symlink("A.SCR.~Notes1", ".A.SCR.zorbix-save-Link12"), 0);
    ReplaceFile("A.SCR", "new", false);
    EXPECT_EQ(ReadFile("A.SCR"), "new");
    EXPECT_FALSE(NameTaken(".A.SCR.zorbix-save-Ab12Cd"));
    for (const char* name : kept)
        EXPECT_EQ(ReadFile(name), "not ours") << name;
    EXPECT_TRUE(NameTaken(".A.SCR.zorbix-save-Dir123"));
    EXPECT_TRUE(NameTaken(".A.SCR.zorbix-save-Link12"));
    ReplaceFile("A.SCR", "again", true);
    int temporaries = 0;
    // rfind with position 0 tests for a prefix, and the comparison adds 1 or 0. The .B.SCR name
    // and the two A.SCR.~ names do not begin this way.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        temporaries += entry.path().filename().string().rfind(".A.SCR.zorbix-save-", 0) == 0;
    EXPECT_EQ(temporaries, 5); // the three look-alikes, the folder and the link
}

// Saves killed at any moment: the file is always the old or the new one, and no temporary
// outlives the next save of the name.
TEST(ReplaceFile, KilledSavesLeaveNoTemporaryBehindTheNextSave)
{
    TempDir dir;
    // Both versions have the same length but no letter in common, so a shortened or mixed file
    // equals neither.
    const std::string old_bytes(2080, 'o'), new_bytes(2080, 'n');
    WriteFile("A.SCR", old_bytes);
    std::mt19937 random(13);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        // The child leaves this loop by being killed, so it does not go on to run the parent's
        // checks or cleanup.
        if (child == 0) {
            for (;;) {
                ReplaceFile("A.SCR", new_bytes, true);
                ReplaceFile("A.SCR", old_bytes, true);
            }
        }
        // The delay is 0 to 2999 microseconds. The constant seed repeats the delays, though
        // scheduling still varies where the kill lands.
        usleep(static_cast<useconds_t>(random() % 3000));
        ::kill(child, SIGKILL);
        // Waiting ensures that the child is gone before the file is read and saved again.
        waitpid(child, nullptr, 0);
        const std::string now = ReadFile("A.SCR");
        EXPECT_TRUE(now == old_bytes || now == new_bytes);
        ReplaceFile("A.SCR", old_bytes, true);
        std::vector<std::string> names; // hidden ones too
        for (const auto& entry : std::filesystem::directory_iterator("."))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"A.SCR"});
    }
}

TEST(RecordFile, SpecialFilesAreRefusedWithoutBlockingAndLinksNotWritten)
{
    const RecordFile::Mode modes[] = {RecordFile::Mode::ReadOnly, RecordFile::Mode::ReadWrite,
                                      RecordFile::Mode::Create};
    Decoy decoy;
    TempDir dir;
    mkfifo("F.DAT", 0644);
    mkdir("D.DAT", 0755);
    // Following this link for reading is allowed, but it ends at a device, so the open must still
    // be refused.
    symlink("/dev/zero", "Z.DAT");
    symlink(decoy.victim.c_str(), "L.DAT");
    for (const RecordFile::Mode mode : modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Opening a FIFO normally waits for the other end, so a blocking open would hang the test
        // here. The reasons differ by file, hence the check for the name alone.
        for (const char* name : {"F.DAT", "D.DAT", "Z.DAT"}) {
            try {
                RecordFile::Open(name, 4, mode);
                FAIL() << "opened " << name;
            } catch (const FileError& e) {
                EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
            }
        }
        if (mode == RecordFile::Mode::ReadOnly) {
            // With records of 4 bytes, record 1 of "victim bytes" is "vict".
            EXPECT_EQ(RecordFile::Open("L.DAT", 4, mode).Read(1), "vict"); // reading may follow
        } else {
            try {
                RecordFile::Open("L.DAT", 4, mode);
                FAIL() << "opened a link for writing";
            } catch (const FileError& e) {
                EXPECT_STREQ(e.what(), "Cannot open L.DAT: it is a symbolic link");
            }
        }
    }
    EXPECT_EQ(ReadFile(decoy.victim), "victim bytes");
}

TEST(ReadRegularFile, RefusesFifosAndFoldersWithoutBlocking)
{
    TempDir dir;
    mkfifo("F.def", 0644);
    mkdir("D.def", 0755);
    WriteFile("R.def", "text");
    EXPECT_EQ(ReadRegularFile("R.def"), "text");
    for (const char* name : {"F.def", "D.def", "MISSING.def"})
        EXPECT_THROW(ReadRegularFile(name), FileError) << name;
}

} // namespace
} // namespace zorbix
