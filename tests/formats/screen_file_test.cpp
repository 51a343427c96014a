/*
 * Checks the layout of a screen file: 25 lines of 80 bytes and then record 26, also 80 bytes, with
 * the name of the field file. ScreenFileBytes writes it, and SplitScreenFile takes it apart again,
 * filling up with blanks what is not there. Whether the bytes are a screen file at all is a
 * separate question, which ScreenFileFault answers with a message.
 */
#include "formats/screen_file.h"

#include <gtest/gtest.h>

namespace zorbix {
namespace {

DesignLines SomeLines()
{
    DesignLines lines;
    lines[1] = "top";
    lines[12] = std::string(85, 'x'); // cut to 80
    lines[25] = "\xDB\xDB\xFF";
    return lines;
}

TEST(ScreenFile, RecordsOf80BytesThenTheDatabaseName)
{
    const std::string bytes = ScreenFileBytes(SomeLines(), "SAMPLE.FLD");
    ASSERT_EQ(bytes.size(), 2080u);
    EXPECT_EQ(bytes.substr(0, 80), "top" + std::string(77, ' '));
    EXPECT_EQ(bytes.substr(80, 80), std::string(80, ' ')); // an empty line is 80 blanks
    EXPECT_EQ(bytes.substr(11 * 80, 80), std::string(80, 'x'));
    EXPECT_EQ(bytes.substr(24 * 80, 80), "\xDB\xDB\xFF" + std::string(77, ' '));
    EXPECT_EQ(bytes.substr(2000), "SAMPLE.FLD" + std::string(70, ' '));
    EXPECT_EQ(ScreenLinesBytes(SomeLines()), bytes.substr(0, 2000));

    const ScreenFileText back = SplitScreenFile(bytes);
    EXPECT_EQ(back.database_name, "SAMPLE.FLD");
    EXPECT_EQ(back.lines[1], "top" + std::string(77, ' '));
    // The lines come back padded to 80, not as they were given, but they write the same bytes
    // again.
    EXPECT_EQ(ScreenFileBytes(back.lines, back.database_name), bytes);
}

TEST(ScreenFile, WhatLiesPastTheEndReadsAsBlanks)
{
    const ScreenFileText lines_only = SplitScreenFile(ScreenLinesBytes(SomeLines()));
    EXPECT_EQ(lines_only.database_name, "");
    const ScreenFileText cut = SplitScreenFile("abc");
    EXPECT_EQ(cut.lines[1], "abc" + std::string(77, ' '));
    EXPECT_EQ(cut.lines[2], std::string(80, ' '));
    EXPECT_EQ(SplitScreenFile(std::string(2000, ' ') + "  X.FLD  ").database_name, "X.FLD");
}

TEST(ScreenFile, FaultsOfFilesThatAreNoScreenFiles)
{
    const std::string sound = ScreenFileBytes({}, "A.FLD");
    std::string control = sound;
    // Record 26 starts at 2000 and the name is 5 long, so this byte lies in the blanks after it
    // and still counts.
    control[2010] = '\x1B';
    struct Case {
        // The start of the file; `size` is that of the whole file and may be larger, as in the
        // case of 4000.
        std::string head;
        int64_t size;
        std::string fault; // "" for none
    };
    // Exactly 2000 bytes pass as a file without a name, but 2079 hold only a part of record 26 and
    // do not.
    const Case cases[] = {
        {sound, 2080, ""},
        {sound, 4000, ""}, // what lies past record 26 is kept, not read
        {sound.substr(0, 2000), 2000, ""},
        {"", 0, "Q.SCR is not a screen file: 0 bytes, fewer than its 25 lines of 80"},
        {sound.substr(0, 1999), 1999,
         "Q.SCR is not a screen file: 1999 bytes, fewer than its 25 lines of 80"},
        {sound.substr(0, 2079), 2079, "Q.SCR is damaged: the name of its field file is cut short"},
        {control, 2080, "Q.SCR is damaged: record 26 holds no file name"},
        {sound.substr(0, 2079) + '\x7F', 2080, "Q.SCR is damaged: record 26 holds no file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(ScreenFileFault("Q.SCR", c.head, c.size), c.fault);
    }
}

} // namespace
} // namespace zorbix
