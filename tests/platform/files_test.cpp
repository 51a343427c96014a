/*
 * Runs the wildcard match, the name lookup, the record file and whole-file replacement against
 * real files. Each test that touches the disk makes a TempDir first and then uses relative names,
 * which land in that folder. Contents are then read back as raw bytes, so padding, gaps and kept
 * tails show exactly.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "formats/text.h"
#include "platform/record_file.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(WildcardMatch, DosStyleIgnoringCase)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // A pattern ending in ".*" also fits a name with no dot (README, DEMO), while "?" needs
    // exactly one character: S?MPLE.* takes sample.FLD but not SMPLE.FLD.
    const Case cases[] = {
        {"*.FLD", "sample.fld", true},
        {"*.FLD", "SAMPLE.FLX", false},
        {"*.*", "README", true},
        {"*.*", "a.b", true},
        {"S?MPLE.*", "sample.FLD", true},
        {"S?MPLE.*", "SMPLE.FLD", false},
        {"ABC", "abc", true},
        {"ABC", "abcd", false},
        {"*", "x.y", true},
        {"DEMO.*", "DEMO", true},
        {"*X*Y*Z", "aXbYcZ", true},
        {"*X*Y*Z", "aXbYc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " " << c.name);
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match);
    }
}

TEST(Files, ResolveListAndExist)
{
    TempDir dir;
    WriteFile("Sample.FLD", "x");
    WriteFile("other.txt", "y");
    mkdir("dir.fld", 0755);
    // A name differing only in case gives the spelling on disk; one that fits nothing comes back
    // as typed.
    EXPECT_EQ(ResolveName("SAMPLE.fld"), "Sample.FLD");
    EXPECT_EQ(ResolveName("new.scr"), "new.scr");
    EXPECT_EQ(ListFiles("*.fld"), std::vector<std::string>{"Sample.FLD"}); // folders are not files
    EXPECT_TRUE(FileExists("sample.FLD"));
    EXPECT_TRUE(FileExists("*.TXT"));
    EXPECT_FALSE(FileExists("dir.fld"));
    EXPECT_FALSE(FileExists("*.SCR"));
    EXPECT_FALSE(FileExists(""));
}

TEST(Files, ResolveNameWithTwoCaseMatchesTakesNeither)
{
    TempDir dir;
    WriteFile("a.scr", "1");
    WriteFile("A.SCR", "2");
    // Both files fit when case is ignored and neither is spelled this way, so the name comes back
    // unchanged instead of one being picked.
    EXPECT_EQ(ResolveName("A.Scr"), "A.Scr");
}

TEST(IsBareName, RefusesPaths)
{
    EXPECT_TRUE(IsBareName("SAMPLE.FLD"));
    for (const char* name : {"", ".", "..", "../x", "/etc/passwd", "a/b"})
        EXPECT_FALSE(IsBareName(name)) << name;
}

TEST(RecordFile, ReadPastEndIsZeroWritePastEndExtends)
{
    TempDir dir;
    {
        RecordFile file = RecordFile::Open("R.DAT", 4, RecordFile::Mode::Create);
        // Records count from 1, so record 3 of 4 bytes starts at byte 8 and ends at 12; records 1
        // and 2 become a gap of zero bytes.
        file.Write(3, "abcd");
        EXPECT_EQ(file.Size(), 12);
        EXPECT_EQ(file.Records(), 3);
        EXPECT_EQ(file.Read(1), std::string(4, '\0'));
        EXPECT_EQ(file.Read(3), "abcd");
        // Record 9 would start at byte 32, past the end. Reading it must not grow the file, as the
        // 12 bytes checked below show.
        EXPECT_EQ(file.Read(9), std::string(4, '\0'));
        file.Write(1, "xy"); // padded with zero bytes
    }
    // The length is given because a plain literal would end at its first zero byte.
    EXPECT_EQ(ReadFile("R.DAT"), std::string("xy\0\0\0\0\0\0abcd", 12));
}

TEST(RecordFile, OpenWithoutCreateFailsWithReason)
{
    TempDir dir;
    try {
        RecordFile::Open("MISSING.FLD", 135, RecordFile::Mode::ReadWrite);
        FAIL() << "opened a missing file";
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "Cannot open MISSING.FLD: No such file or directory");
    }
    EXPECT_FALSE(FileExists("MISSING.FLD"));
}

TEST(ReplaceFile, KeepsTailOnlyWhenAsked)
{
    TempDir dir;
    WriteFile("A.SCR", "0123456789");
    // The lower-case name must find A.SCR. Three new bytes cover the first three of ten, and the
    // old bytes from offset 3 on stay.
    ReplaceFile("a.scr", "abc", true);
    EXPECT_EQ(ReadFile("A.SCR"), "abc3456789");
    ReplaceFile("A.SCR", "xy", false);
    EXPECT_EQ(ReadFile("A.SCR"), "xy");
    ReplaceFile("NEW.BAS", CrlfText({"a", "b"}), false);
    EXPECT_EQ(ReadFile("NEW.BAS"), "a\r\nb\r\n");
}

TEST(ReplaceFile, FailureKeepsTheOldFile)
{
    // Permission bits do not stop root, so the write would succeed and the test would prove
    // nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    mkdir("ro", 0755);
    WriteFile("ro/A.SCR", "old");
    chmod("ro", 0555);
    chdir("ro");
    try {
        ReplaceFile("A.SCR", "new", false);
        FAIL() << "wrote into a read-only folder";
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "Cannot write A.SCR: Permission denied");
    }
    EXPECT_EQ(ReadFile("A.SCR"), "old");
    chdir("..");
}

// A full disk, as root sees it too: the file size limit makes the write fail.
TEST(ReplaceFile, WriteErrorKeepsTheOldFileAndLeavesNoTemporary)
{
    TempDir dir;
    WriteFile("A.SCR", "old");
    {
        // The new text has 14 bytes against a limit of 4, so the write fails part-way.
        test::FileSizeLimit full_disk(4);
        EXPECT_THROW(ReplaceFile("A.SCR", "new and longer", false), FileError);
    }
    EXPECT_EQ(ReadFile("A.SCR"), "old");
    EXPECT_EQ(ListFiles("*"), std::vector<std::string>{"A.SCR"});
}

} // namespace
} // namespace zorbix
