#include "platform/journal.h"

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sys/file.h>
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

bool Any(const std::string&) { return true; }

// Runs `change` on the file `name` under the journal D.jnl, in a child that dies without
// ending the journal, as a killed process does.
void Killed(const char* name, const std::function<void(RecordFile&)>& change)
{
    const pid_t child = fork();
    if (child == 0) {
        auto* journal = new Journal("D.jnl"); // never ended
        RecordFile file = RecordFile::Open(name, 4, RecordFile::Mode::ReadWrite);
        file.Attach(journal);
        change(file);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

TEST(Journal, RollingBackGivesTheOldBytesAndSizes)
{
    struct Case {
        const char* what;
        std::function<void(RecordFile&)> change;
    };
    const Case cases[] = {
        {"a record overwritten", [](RecordFile& f) { f.Write(2, "XXXX"); }},
        {"the file extended", [](RecordFile& f) { f.Write(9, "YYYY"); }},
        {"one record twice",
         [](RecordFile& f) {
             f.Write(1, "AAAA");
             f.Write(1, "BBBB");
         }},
        {"the file cut", [](RecordFile& f) { f.Truncate(1); }},
        {"cut, then grown again",
         [](RecordFile& f) {
             f.Truncate(0);
             f.Write(3, "CCCC");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile("D.DAT", "0123456789ab");
        WriteFile("E.DAT", "keep");
        Killed("D.DAT", c.change);
        EXPECT_NE(ReadFile("D.DAT"), "0123456789ab");
        EXPECT_TRUE(RollBackJournal("D.jnl", Any));
        EXPECT_EQ(ReadFile("D.DAT"), "0123456789ab");
        EXPECT_EQ(ReadFile("E.DAT"), "keep");
        EXPECT_FALSE(NameTaken("D.jnl"));
        EXPECT_FALSE(RollBackJournal("D.jnl", Any)); // none left
    }
}

// A file saved whole before a change replaces or removes it comes back as it was, after a
// kill (by the next opener) and when the change ends without Commit; one that was not there
// is removed again.
TEST(Journal, AWholeFileComesBackOrGoesAgain)
{
    struct Case {
        const char* what;
        const char* before; // nullptr: no file
        std::function<void()> change;
    };
    const Case cases[] = {
        {"replaced", "old bytes\x1A and more", [] { ReplaceFile("S.SCR", "new", false); }},
        {"removed", "old", [] { RemoveRegularFile("S.SCR"); }},
        {"made", nullptr, [] { ReplaceFile("S.SCR", "made", false); }},
        {"not written after all", "kept", [] {}},
        {"not made after all", nullptr, [] {}},
    };
    for (const Case& c : cases) {
        for (bool killed : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (killed ? ", killed" : ", not committed"));
            TempDir dir;
            if (c.before)
                WriteFile("S.SCR", c.before);
            if (killed) {
                const pid_t child = fork();
                if (child == 0) {
                    auto* journal = new Journal("D.jnl"); // never ended
                    journal->ProtectFile("S.SCR");
                    c.change();
                    _exit(0);
                }
                int status = 0;
                waitpid(child, &status, 0);
                EXPECT_TRUE(RollBackJournal("D.jnl", Any));
            } else {
                Journal journal("D.jnl");
                EXPECT_EQ(journal.ProtectFile("S.SCR"),
                          c.before ? std::optional<std::string>(c.before) : std::nullopt);
                c.change();
            }
            EXPECT_EQ(FileExists("S.SCR"), c.before != nullptr);
            if (c.before) {
                EXPECT_EQ(ReadFile("S.SCR"), c.before);
            }
            EXPECT_FALSE(NameTaken("D.jnl"));
        }
    }
}

TEST(Journal, AWholeFileIsNeverReachedThroughALinkOrASpecialFile)
{
    TempDir dir;
    WriteFile("target", "outside");
    ASSERT_EQ(symlink("target", "L.SCR"), 0);
    ASSERT_EQ(mkfifo("F.SCR", 0600), 0);
    ASSERT_EQ(mkdir("D.SCR", 0700), 0);
    Journal journal("D.jnl");
    EXPECT_THROW(journal.ProtectFile("L.SCR"), FileError);
    EXPECT_THROW(journal.ProtectFile("F.SCR"), FileError); // and does not wait on it
    EXPECT_THROW(journal.ProtectFile("D.SCR"), FileError);
    // A journal's file entry whose file became a link by then is not followed either.
    {
        const pid_t child = fork();
        if (child == 0) {
            auto* killed = new Journal("E.jnl");
            WriteFile("S.SCR", "old");
            killed->ProtectFile("S.SCR");
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    std::remove("S.SCR");
    ASSERT_EQ(symlink("target", "S.SCR"), 0);
    EXPECT_THROW(RollBackJournal("E.jnl", Any), FileError);
    EXPECT_EQ(ReadFile("target"), "outside");
}

TEST(Journal, ACommittedChangeStaysAndAnUnendedOneIsUndoneAtOnce)
{
    TempDir dir;
    WriteFile("D.DAT", "01234567");
    {
        Journal journal("D.jnl");
        RecordFile file = RecordFile::Open("D.DAT", 4, RecordFile::Mode::ReadWrite);
        file.Attach(&journal);
        file.Write(1, "new!");
        journal.Commit();
    }
    EXPECT_EQ(ReadFile("D.DAT"), "new!4567");
    EXPECT_FALSE(NameTaken("D.jnl"));
    {
        Journal journal("D.jnl");
        RecordFile file = RecordFile::Open("D.DAT", 4, RecordFile::Mode::ReadWrite);
        file.Attach(&journal);
        file.Write(2, "lost");
        file.Write(4, "gone");
    } // a change that failed part-way: no Commit
    EXPECT_EQ(ReadFile("D.DAT"), "new!4567");
    EXPECT_FALSE(NameTaken("D.jnl"));
}

// A file emptied and written anew is journaled once, whole: its later writes add nothing
// (each entry would cost a sync), and rolling back still gives the old bytes.
TEST(Journal, AFileRewrittenFromScratchIsJournaledOnce)
{
    TempDir dir;
    WriteFile("D.DAT", "0123456789ab");
    Killed("D.DAT", [](RecordFile& file) {
        file.Truncate(0);
        for (int n = 1; n <= 200; ++n)
            file.Write(n, "new!");
    });
    const std::string journal = ReadFile("D.jnl");
    EXPECT_LT(journal.size(), 100u); // the header and one entry of 12 bytes
    EXPECT_TRUE(RollBackJournal("D.jnl", Any));
    EXPECT_EQ(ReadFile("D.DAT"), "0123456789ab");
}

// A journal cut inside its last entry: that entry's write never happened.
TEST(Journal, ATornLastEntryIsLeftOut)
{
    TempDir dir;
    WriteFile("D.DAT", "01234567");
    Killed("D.DAT", [](RecordFile& file) {
        file.Write(1, "AAAA");
        file.Write(2, "BBBB");
    });
    const std::string whole = ReadFile("D.jnl");
    for (size_t cut = whole.size(); cut-- > 0;) {
        SCOPED_TRACE(cut);
        WriteFile("D.DAT", "AAAA4567"); // as if the second write had not been made
        WriteFile("D.jnl", whole.substr(0, cut));
        RollBackJournal("D.jnl", Any);
        const std::string data = ReadFile("D.DAT");
        EXPECT_TRUE(data == "01234567" || data == "AAAA4567") << data;
        EXPECT_FALSE(NameTaken("D.jnl"));
    }
}

TEST(Journal, HostileJournalsAreRefusedAndChangeNothing)
{
    char decoy_name[] = "/tmp/zorbix-decoy-XXXXXX";
    const std::string decoy = mkdtemp(decoy_name);
    const std::string victim = decoy + "/victim";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* error;
    };
    const Case cases[] = {
        {"a link", [&] { symlink(victim.c_str(), "D.jnl"); }, "D.jnl"},
        {"a FIFO", [] { mkfifo("D.jnl", 0600); }, "not a regular file"},
        {"a folder", [] { mkdir("D.jnl", 0700); }, "D.jnl"},
        {"an entry naming a file it may not change",
         [] { Killed("OTHER.DAT", [](RecordFile& file) { file.Write(1, "zzzz"); }); },
         "it names the file \"OTHER.DAT\""},
        {"an entry naming a link outside",
         [&] {
             Killed("D.DAT", [](RecordFile& file) { file.Write(1, "zzzz"); });
             std::remove("D.DAT");
             symlink(victim.c_str(), "D.DAT");
         },
         "D.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile(victim, "victim bytes");
        WriteFile("D.DAT", "01234567");
        WriteFile("OTHER.DAT", "other");
        c.make();
        try {
            RollBackJournal("D.jnl", [](const std::string& name) { return name == "D.DAT"; });
            FAIL() << "rolled back";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        EXPECT_EQ(ReadFile(victim), "victim bytes");
        EXPECT_TRUE(NameTaken("D.jnl")); // it stays, for the user to look at
    }
    std::system(("rm -rf '" + decoy + "'").c_str());
}

TEST(Journal, AChangeUnderWayIsNotRolledBack)
{
    TempDir dir;
    WriteFile("D.DAT", "01234567");
    Journal journal("D.jnl");
    try {
        RollBackJournal("D.jnl", Any);
        FAIL() << "rolled back a change under way";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("being changed by another program"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(Journal("D.jnl"), FileError); // one change at a time
}

// Openers looking for a dead change while changes come and go: none may take a live
// journal for a dead one (it is locked from the moment it can be seen), nor apply one that
// was just committed.
TEST(Journal, OpenersNeverRollBackALiveOrEndedChange)
{
    TempDir dir;
    WriteFile("D.DAT", "00000000");
    const pid_t writer = fork();
    if (writer == 0) {
        int code = 0;
        try {
            for (int i = 1; i <= 150; ++i) {
                Journal journal("D.jnl");
                RecordFile file = RecordFile::Open("D.DAT", 4, RecordFile::Mode::ReadWrite);
                file.Attach(&journal);
                file.Write(1, std::to_string(1000 + i));
                journal.Commit();
            }
        } catch (const FileError&) {
            code = 1;
        }
        _exit(code);
    }
    int rolled_back = 0;
    for (int status = 0; waitpid(writer, &status, WNOHANG) == 0;) {
        try {
            rolled_back += RollBackJournal("D.jnl", Any) ? 1 : 0;
        } catch (const FileError&) {
            // under way: refused, as it must be
        }
        if (waitpid(writer, &status, WNOHANG) == writer) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            break;
        }
    }
    EXPECT_EQ(rolled_back, 0);
    EXPECT_EQ(ReadFile("D.DAT"), "11500000");
    EXPECT_FALSE(NameTaken("D.jnl"));
}

} // namespace
} // namespace zorbix
