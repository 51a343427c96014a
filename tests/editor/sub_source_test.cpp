/*
 * Drives GenSub with scripted keys and checks the BASIC source it writes, byte for byte, against
 * text placed on the design. Tests place text with Put, then queue a name and a title and read
 * back the .bas file. The screens recorded along the way show which dialog or notice was up at a
 * given key read. Keys must be queued before GenSub runs, since it takes its input from that
 * queue.
 */
#include <gtest/gtest.h>

#include "editor/edit_screen.h"
#include "editor/sub_source.h"
#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/harness.h"

namespace zorbix {
namespace {

using test::ReadFile;
using test::RowOf;

struct GenSubTest : test::Harness {
    GenSubTest()
    {
        ClearDesign(program);
        RecordScreens();
    }
    // Gen Sub with `name` typed in the first dialog and `title` in the second.
    void Generate(const std::string& name, const std::string& title)
    {
        // Emptied so that indexes into shown count from this run's first key read.
        shown.clear();
        before = screen;
        keys.Type(name);
        keys.Push(kEnter);
        keys.Type(title);
        keys.Push(kEnter);
        GenSub(program);
        // A leftover key would mean a dialog closed early or did not open.
        EXPECT_EQ(keys.Left(), 0u);
        EXPECT_TRUE(test::SameCells(before, screen));
    }
    void Put(int row, int col, const std::string& text) { program.design.Write(row, col, text); }

    // Generate sets this. A test that calls GenSub directly must set it before comparing screens.
    Screen before;
};

TEST(GenSub, ABlankDesignGivesHeaderAndTrailer)
{
    GenSubTest t;
    t.Generate("blank", "");
    // The name typed in lower case comes out in capitals, in the file name and in the source.
    EXPECT_EQ(ReadFile("BLANK.bas"), "  sub BLANK.frame static\r\n  end sub ' BLANK\r\n");
}

TEST(GenSub, OneLineOfHello)
{
    GenSubTest t;
    t.Put(3, 10, "Hello");
    t.Generate("MYSCR", "My title");
    EXPECT_EQ(ReadFile("MYSCR.bas"), "  sub MYSCR.frame static\r\n"
                                     "        pnc \"Hello\",3,10,fg,bg\r\n"
                                     "  end sub ' MYSCR\r\n");
    // One screen per key read: MYSCR plus Enter is 6, "My title" plus Enter is 9, so shown[6] is
    // the title dialog's first read.
    ASSERT_EQ(t.shown.size(), 6u + 9u); // the keys of the two dialogs
    EXPECT_NE(RowOf(t.shown[0], "Screen sub to create is ..."), 0);
    EXPECT_NE(RowOf(t.shown[6], "Title this program ..."), 0);
    EXPECT_EQ(t.program.sub_title, "MY TITLE");
    // the design, the map and the screen are as they were
    EXPECT_EQ(t.program.design.Line(3), std::string(9, ' ') + "Hello" + std::string(66, ' '));
}

TEST(GenSub, BodyLinesRunFromFirstToLastNonBlankByteForByte)
{
    GenSubTest t;
    t.Put(1, 1, "\xC9\xCD\xCD\xBB");
    t.Put(2, 5, "abcde");
    t.Put(2, 40, "fghijk");
    t.Put(4, 80, "z");
    t.Put(6, 20, "Name: \xDB\xDB\xDB\xDB\xDB \"q\"");
    t.Put(7, 3, "\xFF");
    t.Generate("S", "");
    // Rows 3 and 5 are blank and give no line. On row 2 abcde ends at column 9 and fghijk starts
    // at 40, hence 30 spaces between them. A quote breaks the literal into CHR$(34), so text
    // ending in one is closed by an empty literal.
    EXPECT_EQ(ReadFile("S.bas"),
              "  sub S.frame static\r\n"
              "        pnc \"\xC9\xCD\xCD\xBB\",1,1,fg,bg\r\n"
              "        pnc \"abcde" +
                  std::string(30, ' ') +
                  "fghijk\",2,5,fg,bg\r\n"
                  "        pnc \"z\",4,80,fg,bg\r\n"
                  "        pnc \"Name: \xDB\xDB\xDB\xDB\xDB \" + CHR$(34) + \"q\" + CHR$(34) + "
                  "\"\",6,20,fg,bg\r\n"
                  "        pnc \"\xFF\",7,3,fg,bg\r\n"
                  "  end sub ' S\r\n");
}

TEST(GenSub, TheTitleIsKeptAndAnExistingFileReplaced)
{
    GenSubTest t;
    // Longer than the new source, so any old bytes left behind would show up in the comparison.
    test::WriteFile("T.bas", std::string(500, 'x'));
    t.Generate("T", "first");
    EXPECT_EQ(ReadFile("T.bas"), "  sub T.frame static\r\n  end sub ' T\r\n");
    t.keys.Type("T");
    // The second Enter leaves the title as offered, which must still be FIRST.
    t.keys.Script({kEnter, kEnter});
    GenSub(t.program);
    EXPECT_EQ(t.program.sub_title, "FIRST");
    EXPECT_NE(RowOf(t.shown.back(), "FIRST"), 0);
}

TEST(GenSub, ANameThatIsNoBasicNameWritesNothingAndSaysWhy)
{
    for (const std::string name : {"A B", "A:B", "X.Y"}) {
        SCOPED_TRACE(name);
        GenSubTest t;
        t.Put(3, 1, "text");
        t.before = t.screen;
        t.keys.Type(name);
        t.keys.Script({kEnter, kEnter});
        GenSub(t.program);
        EXPECT_EQ(ListFiles("*.bas"), std::vector<std::string>{});
        ASSERT_FALSE(t.shown.empty());
        EXPECT_NE(RowOf(t.shown.back(), "a SUB's name is letters and digits only"), 0);
        EXPECT_TRUE(test::SameCells(t.before, t.screen)); // the notice is gone again
    }
}

TEST(GenSub, AnEmptyNameWritesNothing)
{
    GenSubTest t;
    t.keys.Script({kEnter});
    GenSub(t.program);
    EXPECT_EQ(t.keys.Left(), 0u);
    EXPECT_TRUE(ListFiles("*").empty());
}

TEST(GenSub, AFailedWriteSaysWhy)
{
    GenSubTest t;
    // The header takes 25 bytes, so this 80-character row is what crosses the 50-byte limit.
    t.Put(1, 1, std::string(80, 'x'));
    {
        test::FileSizeLimit full_disk(50);
        // F1, File, Gen Sub as the user reaches it: the key's work reports the failure.
        t.keys.Script({Char('1'), Char('4')});
        t.keys.Type("FULL");
        // The two Enters end the dialogs and the space answers the failure message.
        t.keys.Script({kEnter, kEnter, Char(' ')});
        HandleKey(t.program, kF1);
        EXPECT_EQ(t.keys.Left(), 0u);
    }
    ASSERT_FALSE(t.shown.empty());
    EXPECT_NE(RowOf(t.shown.back(), "Cannot write FULL.bas: File too large"), 0)
        << test::ScreenDump(t.shown.back());
    // The part that fitted under the limit must not stay behind as a file.
    EXPECT_TRUE(ListFiles("*").empty());
}

} // namespace
} // namespace zorbix
