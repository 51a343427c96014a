// `zorbix import`: text and ANSI pictures back into screen files, and the round trip from
// `zorbix render`.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "recfield/recfield_lib.h"
#include "run_binary.h"
#include "support/field_definition.h"
#include "support/hostile_folder.h"
#include "support/placeholder.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

namespace fs = std::filesystem;
using test::Blocks;
using test::ReadFile;
using test::RunBinary;
using test::WriteFile;

// Runs the built program as a process of its own and gives back its exit status and output. In
// these tests 0 is a file written, 1 a picture or file refused and 2 a command line refused.
test::Ran Zorbix(const std::vector<std::string>& args) { return RunBinary(ZORBIX_PATH, args); }

// Screen files that hold what a picture can lose: every byte value, boxes, placeholders and
// 255 (a blank that is none) at the ends of lines.
std::map<std::string, std::string> RoundTripFixtures()
{
    // 2000 bytes hold seven full runs of the 256 values and 208 bytes more. As 256 is no multiple
    // of 80, a value falls in a different column from one run to the next.
    std::string every;
    for (int i = 0; i < 2000; ++i)
        every += static_cast<char>(i % 256);
    std::map<int, std::string> boxes = {
        {1, "\xC9" + std::string(78, '\xCD') + "\xBB"},
        {2, "\xBA Name: " + Blocks(10) + "  City: " + Blocks(5) + std::string(47, ' ') + "\xBA"},
        {3, "\xC8" + std::string(78, '\xCD') + "\xBC"},
        {5, "\xDA\xC4\xC2\xC4\xBF \xB0\xB1\xB2 \xFF"},
        {6, std::string(79, ' ') + "\xFF"},
        {7, "\xFF"},
        {25, std::string(79, 'z') + "\xFF"},
    };
    // Rows missing from the map become 80 blanks, and the others are padded to 80, so the 25 rows
    // make exactly 2000 bytes.
    std::string boxes_bytes;
    for (int row = 1; row <= 25; ++row) {
        std::string line = boxes.count(row) ? boxes[row] : "";
        line.resize(80, ' ');
        boxes_bytes += line;
    }
    // Record 26: the ten characters of SAMPLE.FLD take the place of ten blanks, so the record
    // stays 80 bytes long.
    std::string name(80, ' ');
    name.replace(0, 10, "SAMPLE.FLD");
    return {{"every byte", every + name},
            {"boxes and placeholders", boxes_bytes + name},
            {"blank", std::string(2000, ' ') + name}};
}

// The codes that ANSI art brings back as a blank: 0, 7 to 15, 26 and 27. A terminal acts on codes
// such as the tab, the line end and ESC instead of drawing them. The other low codes, such as 1 to
// 6, must survive.
bool AnsiBlank(uint8_t code)
{
    return code == 0 || (code >= 7 && code <= 15) || code == 26 || code == 27;
}

// Goes out through three pictures, text, ANSI in PC bytes and ANSI in UTF-8, and back through
// import. What may change on the way is worked out byte by byte below, and all else must be equal.
TEST(Import, RenderThenImportGivesTheScreenFileBack)
{
    for (const auto& [what, bytes] : RoundTripFixtures()) {
        SCOPED_TRACE(what);
        test::TempDir dir;
        WriteFile("A.SCR", bytes);
        ASSERT_EQ(Zorbix({"render", "A.SCR", "--to", "text"}).status, 0);
        ASSERT_EQ(Zorbix({"render", "A.SCR", "--to", "ansi"}).status, 0);
        // Without -o this picture would take the name A.ans from the one before it, so it gets a
        // name of its own.
        ASSERT_EQ(Zorbix({"render", "A.SCR", "--to", "ansi", "--utf8", "-o", "U.ans"}).status, 0);
        // T.SCR does not exist yet, so there is no old record 26 to take the database from, and
        // the option has to name it.
        const test::Ran text =
            Zorbix({"import", "A.txt", "-o", "T.SCR", "--database", "SAMPLE.FLD"});
        ASSERT_EQ(text.status, 0) << text.err;
        const test::Ran ansi =
            Zorbix({"import", "A.ans", "-o", "N.SCR", "--database", "SAMPLE.FLD"});
        ASSERT_EQ(ansi.status, 0) << ansi.err;
        EXPECT_EQ(ansi.err.find("note:"), std::string::npos) << ansi.err; // white on blue
        const test::Ran utf8 =
            Zorbix({"import", "U.ans", "-o", "U.SCR", "--database", "SAMPLE.FLD"});
        ASSERT_EQ(utf8.status, 0) << utf8.err;
        EXPECT_EQ(utf8.err.find("note:"), std::string::npos) << utf8.err;
        // Just the 2000 bytes of the lines are adjusted; record 26 must come back as it was. A
        // byte 7, for example, is still 7 by way of text but a blank by way of ANSI.
        std::string from_text = bytes, from_ansi = bytes;
        for (size_t i = 0; i < 2000; ++i) {
            if (bytes[i] == '\0')
                from_text[i] = ' '; // 0 shows as a blank
            if (AnsiBlank(static_cast<uint8_t>(bytes[i])))
                from_ansi[i] = ' ';
        }
        EXPECT_EQ(ReadFile("T.SCR"), from_text);
        EXPECT_EQ(ReadFile("N.SCR"), from_ansi);
        EXPECT_EQ(ReadFile("U.SCR"), from_ansi); // the UTF-8 art keeps what the PC's does
    }
}

// The place in a message is file:line:column, counted from 1, with the column in characters and
// not bytes. The whole of standard error is compared, so a second message would fail the row.
TEST(Import, TextPictureRefusedWithWhereAndWhyAndNothingWritten)
{
    struct Case {
        std::string text, err;
        std::vector<std::string> options = {};
    };
    const Case cases[] = {
        {"ok\n" + std::string(81, 'x') + "\n", "P.txt:2:81: the line is longer than the 80 "
                                               "columns of the design\n"},
        {std::string(25, '\n') + "x\n", "P.txt:26:1: the design has 25 lines, this is "
                                        "line 26\n"},
        {"price: 5 \xE2\x82\xAC\n", "P.txt:1:10: \"\xE2\x82\xAC\" (U+20AC) has no PC character\n"},
        {"\x1b[2J\n", "P.txt:1:1: the control character U+001B is no PC character\n"},
        {"\xFF\xFE", "P.txt:1:1: not UTF-8 text\n", {"--encoding", "utf8"}},
        {"\xFF\xFE", "P.txt:1:1: not UTF-8 text\n", {"--encoding=utf8", "--approximate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        test::TempDir dir;
        WriteFile("P.txt", c.text);
        // The old screen file has two uses: it names a database, so the missing option is not what
        // gets refused, and it shows whether a refused import left it alone.
        WriteFile("P.SCR", test::ScreenBytes({{1, "old"}}, "OLD.FLD"));
        const std::string old = ReadFile("P.SCR");
        std::vector<std::string> args = {"import", "P.txt"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const test::Ran ran = Zorbix(args);
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.err, c.err);
        EXPECT_EQ(ReadFile("P.SCR"), old);
        // P.txt and P.SCR make two entries; a temporary file left behind would be a third.
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
    }
}

// Takes the sources of record 26 in turn: neither option nor old file, the old file's name, and
// the option, which wins over the old file.
TEST(Import, RecordTwentySixFromTheOptionOrTheFileReplaced)
{
    test::TempDir dir;
    WriteFile("P.txt", "Hello\n");
    const test::Ran none = Zorbix({"import", "P.txt"});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("P.SCR would name no program database: give one with --database "
                            "NAME.FLD"),
              std::string::npos)
        << none.err;
    EXPECT_FALSE(fs::exists("P.SCR"));

    // The file replaced keeps its database, and what it holds past record 26, as Save does.
    WriteFile("P.SCR", test::ScreenBytes({{1, "old"}}, "OLD.FLD") + "TAIL");
    // Without the option, OLD.FLD and the four bytes after record 26 are carried over, while the
    // 25 lines are replaced as a whole.
    const test::Ran kept = Zorbix({"import", "P.txt"});
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(ReadFile("P.SCR"), test::ScreenBytes({{1, "Hello"}}, "OLD.FLD") + "TAIL");
    EXPECT_NE(kept.err.find("P.SCR:26:1: OLD.FLD is not a regular file"), std::string::npos)
        << kept.err; // the check's problems, on standard error; the file is written all the same

    ASSERT_EQ(Zorbix({"import", "P.txt", "--database", "NEW.FLD"}).status, 0);
    // The name is seven characters, so 73 blanks fill record 26 to its 80.
    EXPECT_EQ(ReadFile("P.SCR").substr(2000, 80), "NEW.FLD" + std::string(73, ' '));

    // A path, a blank inside, another extension and a wildcard. These are refused as usage errors,
    // and the check after the loop shows that P.SCR still names NEW.FLD.
    for (const char* bad : {"../x.FLD", "A B.FLD", "X.TXT", "A*.FLD"}) {
        SCOPED_TRACE(bad);
        const test::Ran ran = Zorbix({"import", "P.txt", "--database", bad});
        EXPECT_EQ(ran.status, 2);
        EXPECT_NE(ran.err.find("--database takes the name of a .FLD file"), std::string::npos);
    }
    EXPECT_EQ(ReadFile("P.SCR").substr(2000, 7), "NEW.FLD");
}

// What the file replaced names is carried over only when --database would take it: a hostile
// record 26 is refused, the file left as it was and nothing opened.
TEST(Import, AHostileOldRecordTwentySixIsRefusedUnlessDatabaseIsGiven)
{
    struct Case {
        const char* what;
        std::string old, kept; // kept: record 26 of the new file, "" when refused
    };
    // Just the 25 lines, 2000 bytes with no record 26 at all. It must be treated like a blank
    // record 26: the name comes from the file's own base name, so P.SCR gives P.FLD.
    const std::string lines = test::ScreenBytes({{1, "old"}}, "").substr(0, 2000);
    // The name with \x9B is written as two literals because a hex escape takes in as many hex
    // digits as follow, and the 2 after it would become part of the escape.
    const Case cases[] = {
        {"a folder above", test::ScreenBytes({{1, "old"}}, "../OUT.FLD"), ""},
        {"an absolute path", test::ScreenBytes({{1, "old"}}, "/etc/passwd.FLD"), ""},
        {"a C1 byte", test::ScreenBytes({{1, "old"}}, "A\x85.FLD"), ""},
        {"an escape's start",
         test::ScreenBytes({{1, "old"}}, "A\x9B"
                                         "2J.FLD"),
         ""},
        {"a blank inside", test::ScreenBytes({{1, "old"}}, "A B.FLD"), ""},
        {"no .FLD", test::ScreenBytes({{1, "old"}}, "OLD.TXT"), ""},
        {"a wildcard", test::ScreenBytes({{1, "old"}}, "*.FLD"), ""},
        {"a sound name", test::ScreenBytes({{1, "old"}}, "OLD.FLD"), "OLD.FLD"},
        {"lines only: its base name's, as Load takes it", lines, "P.FLD"},
        {"a blank record 26: the same", test::ScreenBytes({{1, "old"}}, ""), "P.FLD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        // The screen file sits one folder down, so ../OUT.FLD leads from it to a file that exists.
        // The snapshots are taken from the upper folder and so cover both places.
        fs::create_directory("work");
        WriteFile("OUT.FLD", std::string(135, ' '));
        WriteFile("work/P.txt", "Hello\n");
        WriteFile("work/P.SCR", c.old);
        const auto before = test::FolderSnapshot(".");
        const test::Ran ran = Zorbix({"import", "work/P.txt", "--output", "work/P.SCR"});
        if (c.kept.empty()) {
            EXPECT_EQ(ran.status, 2);
            EXPECT_NE(ran.err.find("as its program database, which is not the name of a .FLD "
                                   "file beside the screen file: give one with --database "
                                   "NAME.FLD\n"),
                      std::string::npos)
                << ran.err;
            // The message names what record 26 holds, but the raw bytes 0x85 and 0x9B must not
            // reach the terminal, where they can act as control codes.
            EXPECT_EQ(ran.err.find('\x85'), std::string::npos);
            EXPECT_EQ(ran.err.find('\x9B'), std::string::npos);
            EXPECT_EQ(test::FolderSnapshot("."), before);
            // The same import goes through once the option names a database, so the hostile name
            // blocks just the carrying over and not the replacement of the file.
            const test::Ran given =
                Zorbix({"import", "work/P.txt", "--output", "work/P.SCR", "--database", "NEW.FLD"});
            EXPECT_EQ(given.status, 0) << given.err;
            EXPECT_EQ(ReadFile("work/P.SCR"), test::ScreenBytes({{1, "Hello"}}, "NEW.FLD"));
        } else {
            EXPECT_EQ(ran.status, 0) << ran.err;
            EXPECT_EQ(ReadFile("work/P.SCR"), test::ScreenBytes({{1, "Hello"}}, c.kept));
        }
        // Holds for refused and accepted rows alike: the file above the screen's folder keeps its
        // bytes.
        EXPECT_EQ(ReadFile("OUT.FLD"), std::string(135, ' '));
    }
}

// -o at every file of a database, as a typo would give it: only a screen file is written.
TEST(Import, WritesNothingButAScreenFile)
{
    test::TempDir dir;
    CreateDatabase("SAMPLE", {test::Field("NAME", "#####")});
    // Collected from the folder itself, so the list covers whatever files CreateDatabase makes.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator("."))
        files.push_back(entry.path().filename().string());
    ASSERT_GE(files.size(), 3u); // SAMPLE.FLD, SAMPLE.key and its node files
    // Near misses: another letter case, a node file that does not exist, no extension, nothing but
    // the extension, a screen name with .FLD after it, and names ending in a slash.
    for (const char* more :
         {"sample.fld", "SAMPLE.F9", "SAMPLE", ".SCR", "SAMPLE.SCR.FLD", "dir/", "SAMPLE.SCR/"})
        files.push_back(more);
    WriteFile("P.txt", "Hello\n");
    const auto before = test::FolderSnapshot(".");
    for (const std::string& output : files) {
        SCOPED_TRACE(output);
        const test::Ran ran = Zorbix({"import", "P.txt", "-o", output, "--database", "SAMPLE.FLD"});
        // Status 2 and the exact text show that the name alone is enough for the refusal.
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.err, "zorbix: -o takes the name of a screen file, FILE.SCR, not " + output +
                               "\nTry 'zorbix --help'.\n");
        EXPECT_EQ(test::FolderSnapshot("."), before);
    }

    // A screen file's name that is the database all the same: a link, a hard link.
    fs::create_symlink("SAMPLE.FLD", "LINK.SCR");
    fs::create_hard_link("SAMPLE.FLD", "HARD.SCR");
    fs::create_hard_link("SAMPLE.key", "KEY.scr");
    const auto linked = test::FolderSnapshot(".");
    // These names pass the rule for -o, so the refusal comes from what the file is, with status 1
    // instead of 2. Replacing a hard link's name or writing through the symbolic link is ruled out
    // by the snapshot.
    for (const char* output : {"LINK.SCR", "HARD.SCR", "KEY.scr"}) {
        SCOPED_TRACE(output);
        const test::Ran ran = Zorbix({"import", "P.txt", "-o", output, "--database", "SAMPLE.FLD"});
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(test::FolderSnapshot("."), linked);
    }
    // An extension in small letters is accepted, so KEY.scr above was not refused for its name.
    EXPECT_EQ(Zorbix({"import", "P.txt", "-o", "NEW.scr", "--database", "SAMPLE.FLD"}).status, 0);
    EXPECT_EQ(ReadFile("NEW.scr"), test::ScreenBytes({{1, "Hello"}}, "SAMPLE.FLD"));
}

// An old file is replaced only when it is a screen file, and all it holds past record 26
// stays, whatever its size.
TEST(Import, ReplacesOnlyAScreenFileAndKeepsItsWholeTail)
{
    const std::string screen = test::ScreenBytes({{1, "old"}}, "OLD.FLD");
    std::string bad26 = screen;
    // Record 26 starts at offset 2000, so 2005 is its sixth character: the L of FLD becomes a
    // control code.
    bad26[2005] = '\x07';
    struct Case {
        const char* what;
        std::string old, err; // err "": replaced
    };
    // Sizes on both sides of each limit: 1999 is short of the 25 lines, 2000 is the lines alone,
    // 2001 and 2079 cut record 26, and 2080 is a whole file. The big tail ends in END, so a copy
    // that stops early or loses its last part shows up.
    const Case cases[] = {
        {"empty", "",
         "zorbix: P.SCR is not a screen file: 0 bytes, fewer than its 25 lines of "
         "80; import replaces screen files only\n"},
        {"a text", "notes\n",
         "zorbix: P.SCR is not a screen file: 6 bytes, fewer than its 25 "
         "lines of 80; import replaces screen files only\n"},
        {"1999 bytes", screen.substr(0, 1999), "fewer than its 25 lines"},
        {"2001 bytes", screen.substr(0, 2001), "the name of its field file is cut short"},
        {"2079 bytes", screen.substr(0, 2079), "the name of its field file is cut short"},
        {"a control code in record 26", bad26, "record 26 holds no file name"},
        {"2000 bytes", screen.substr(0, 2000), ""},
        {"2080 bytes", screen, ""},
        {"a tail of 3 MiB", screen + std::string(3 << 20, '\xB1') + "END", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        WriteFile("P.txt", "Hello\n");
        WriteFile("P.SCR", c.old);
        // The option gives the database, so nothing has to be read from the old record 26. An old
        // file with a bad one is still refused, because it does not look like a screen file.
        const test::Ran ran = Zorbix({"import", "P.txt", "--database", "NEW.FLD"});
        if (c.err.empty()) {
            EXPECT_EQ(ran.status, 0) << ran.err;
            // A file of 2000 or 2080 bytes has no tail, and substr would throw for the shorter
            // one, hence the test of the size.
            const std::string tail = c.old.size() > 2080 ? c.old.substr(2080) : "";
            EXPECT_EQ(ReadFile("P.SCR"), test::ScreenBytes({{1, "Hello"}}, "NEW.FLD") + tail);
        } else {
            EXPECT_EQ(ran.status, 1);
            EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
            EXPECT_EQ(ReadFile("P.SCR"), c.old);
        }
    }
    // The remaining cases have something other than a regular file under the output name: a
    // folder, then a FIFO that must still be a FIFO afterwards.
    test::TempDir dir;
    WriteFile("P.txt", "Hello\n");
    fs::create_directory("P.SCR");
    mkfifo("F.SCR", 0600); // never opened: it would block
    EXPECT_EQ(Zorbix({"import", "P.txt", "--database", "A.FLD"}).err,
              "zorbix: Cannot write P.SCR: not a regular file\n");
    EXPECT_EQ(Zorbix({"import", "P.txt", "-o", "F.SCR", "--database", "A.FLD"}).status, 1);
    EXPECT_TRUE(fs::is_fifo("F.SCR"));
}

TEST(Import, TheCheckRunsOnTheResult)
{
    test::TempDir dir;
    FieldDefinition name = test::Field("NAME", "#####");
    name.row = 2;
    name.col = 7;
    CreateDatabase("SAMPLE", {name});
    WriteFile("P.txt", "\nName: \xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\n");
    const test::Ran good = Zorbix({"import", "P.txt", "--database", "SAMPLE.FLD"});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.err, "");
    WriteFile("P.txt", "\nName: \xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\n");
    // No option is needed this time, since the P.SCR of the first import names SAMPLE.FLD. The
    // placeholder is now two blocks short, which is reported but does not fail the import.
    const test::Ran short_one = Zorbix({"import", "P.txt"});
    EXPECT_EQ(short_one.status, 0);
    EXPECT_EQ(short_one.err, "P.SCR:2:7: the placeholder of field NAME (record 1) is 3 blocks "
                             "long, its format 5 characters\n");
    // The same problem makes check itself end with 1, where import ended with 0.
    EXPECT_EQ(Zorbix({"check", "P.SCR"}).status, 1);
}

// Art made of blocks must not flood standard error: one line per kind of problem, a count
// where there are several, and check to list them.
TEST(Import, TellsEachKindOfProblemOnceWithACount)
{
    const std::string block = "\xE2\x96\x88";
    std::string art;
    for (int row = 1; row <= 4; ++row) {
        for (int run = 0; run < 3; ++run)
            art += block + block + " ";
        art += "\n";
    } // 12 runs of blocks, none a field's
    struct Case {
        const char* what;
        std::string picture, output, err;
    };
    // A single problem is told in full with its place. Several of a kind become one line with a
    // count and the command that lists them. That command is meant to be pasted into a shell, so a
    // name with a blank and a quote is quoted for it.
    const Case cases[] = {
        {"one run: where it is", "\n  " + block + "\n", "P.SCR",
         "P.SCR:2:3: 1 block here is no field's placeholder: no field's Row Pos and Col Pos "
         "point at it\n"},
        {"many runs and two fields without a placeholder", art, "P.SCR",
         "zorbix: note: 12 runs of blocks are no field's placeholder; zorbix check P.SCR lists "
         "them\n"
         "zorbix: note: 2 fields are placed where the design holds no placeholder; zorbix check "
         "P.SCR lists them\n"},
        {"a name the shell would split", art, "my art's.SCR",
         "zorbix: note: 12 runs of blocks are no field's placeholder; zorbix check 'my "
         "art'\\''s.SCR' lists them\n"
         "zorbix: note: 2 fields are placed where the design holds no placeholder; zorbix check "
         "'my art'\\''s.SCR' lists them\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        // Both fields lie below the four lines of the art, so no run of blocks can be taken for a
        // placeholder of theirs, and both count as placed where there is none.
        FieldDefinition name = test::Field("NAME", "#####"), city = test::Field("CITY", "###");
        name.row = 10, name.col = 1, city.row = 12, city.col = 5;
        // The one-block picture gets a database without fields, so that the stray block is its
        // single problem.
        if (c.picture == art)
            CreateDatabase("SAMPLE", {name, city});
        else
            CreateDatabase("SAMPLE", {});
        WriteFile("P.txt", c.picture);
        const test::Ran ran =
            Zorbix({"import", "P.txt", "-o", c.output, "--database", "SAMPLE.FLD"});
        EXPECT_EQ(ran.status, 0);
        EXPECT_EQ(ran.err, c.err);
        const test::Ran check = Zorbix({"check", c.output});
        EXPECT_EQ(check.status, 1);
        // check does not sum up: 12 runs and 2 fields give 14 lines, and the single block gives
        // one.
        EXPECT_EQ(std::count(check.out.begin(), check.out.end(), '\n'), c.picture == art ? 14 : 1)
            << check.out;
    }
}

TEST(Import, AnsiColoursAreDroppedWithANote)
{
    test::TempDir dir;
    // Yellow on red in the first line brings the note. The escapes take up no columns in the
    // design, so the words start at column 1 of their lines.
    WriteFile("P.ans", "\x1b[1;33;41mHot\x1b[0m\r\n\x1b[44;37mcool");
    const test::Ran ran = Zorbix({"import", "P.ans", "--database", "SAMPLE.FLD"});
    EXPECT_EQ(ran.status, 0);
    // Searched for and not compared as a whole, because there is no SAMPLE.FLD in the folder and
    // the check may report that too.
    EXPECT_NE(ran.err.find("zorbix: note: the colours of the picture were dropped"),
              std::string::npos)
        << ran.err;
    EXPECT_EQ(ReadFile("P.SCR"), test::ScreenBytes({{1, "Hot"}, {2, "cool"}}, "SAMPLE.FLD"));
}

// UTF-8 art as today's tools write it, escape strings and all; what the PC has no
// character for is refused with its place, or given a look-alike when asked.
TEST(Import, Utf8ArtAndItsRefusals)
{
    test::TempDir dir;
    // The title string, ended by BEL, must leave nothing in the design. No --encoding is given, so
    // import has to tell by itself that the bytes are UTF-8: the two blocks become DC and DB, and
    // the box corners and line become C9, CD and BB.
    WriteFile("P.ans", "\x1b]0;my title\a\x1b[0;1;34;94m\xE2\x96\x84\xE2\x96\x88\x1b[0m ok\r\n"
                       "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n");
    const test::Ran ran = Zorbix({"import", "P.ans", "--database", "SAMPLE.FLD"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ReadFile("P.SCR"),
              test::ScreenBytes({{1, "\xDC\xDB ok"}, {2, "\xC9\xCD\xBB"}}, "SAMPLE.FLD"));
    EXPECT_NE(ran.err.find("zorbix: note: the colours of the picture were dropped"),
              std::string::npos)
        << ran.err;
    EXPECT_NE(ran.err.find("zorbix: note: the bold and blinking of the picture were dropped"),
              std::string::npos)
        << ran.err;

    // Told it is the PC's bytes, the same file is three PC characters a UTF-8 one.
    ASSERT_EQ(Zorbix({"import", "P.ans", "--encoding", "cp437", "-o", "PC.SCR", "--database",
                      "SAMPLE.FLD"})
                  .status,
              0);
    // Two characters of three bytes each make six PC characters; " ok" and one blank of padding
    // bring it to ten.
    EXPECT_EQ(ReadFile("PC.SCR").substr(0, 10), "\xE2\x96\x84\xE2\x96\x88 ok ");

    WriteFile("Q.ans", "\x1b[31mquad \xE2\x96\x98\r\n\x1b]0;never ends");
    WriteFile("Q.SCR", test::ScreenBytes({{1, "old"}}, "OLD.FLD"));
    const std::string old = ReadFile("Q.SCR");
    const test::Ran refused = Zorbix({"import", "Q.ans"});
    EXPECT_EQ(refused.status, 1);
    // The column counts the characters of the picture file, escapes included: five for the colour
    // escape and five for "quad " put the character at 11, though on the screen it would be at 6.
    EXPECT_EQ(refused.err, "Q.ans:1:11: \"\xE2\x96\x98\" (U+2598) has no PC character\n");
    EXPECT_EQ(ReadFile("Q.SCR"), old);

    const test::Ran unended = Zorbix({"import", "Q.ans", "--approximate"});
    EXPECT_EQ(unended.status, 1);
    EXPECT_EQ(unended.err,
              "Q.ans:2:1: the OSC string that starts here has no end (BEL or ESC \\)\n");
    EXPECT_EQ(ReadFile("Q.SCR"), old);

    // Now with the title string gone and a second quadrant added, so the note has two to count.
    WriteFile("Q.ans", "\x1b[31mquad \xE2\x96\x98\xE2\x96\x97\r\n");
    const test::Ran approximated = Zorbix({"import", "Q.ans", "--approximate"});
    EXPECT_EQ(approximated.status, 0) << approximated.err;
    // The quadrants become the upper and the lower half block, DF and DC. The database is still
    // the one of the old Q.SCR, which the refusals above left in place.
    EXPECT_EQ(ReadFile("Q.SCR"), test::ScreenBytes({{1, "quad \xDF\xDC"}}, "OLD.FLD"));
    EXPECT_NE(approximated.err.find(
                  "zorbix: note: 2 characters that have no PC character became look-alikes\n"),
              std::string::npos)
        << approximated.err;
}

// The colours note only when the picture showed colours of its own.
TEST(Import, NoColoursNoteForArtInTheDefaultColours)
{
    test::TempDir dir;
    // White on black is the default, and the red of the second line covers just a blank, where a
    // foreground colour cannot be seen. So no colour that showed is lost.
    WriteFile("P.ans", "\x1b[0;37;40m plain \x1b[0m\r\n\x1b[31m \x1b[0mx\r\n");
    const test::Ran ran = Zorbix({"import", "P.ans", "--database", "SAMPLE.FLD"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.err.find("note:"), std::string::npos) << ran.err;
}

TEST(Import, NeverWritesThroughALinkOrOverItsInput)
{
    test::TempDir dir;
    // The decoy is as long as a whole screen file, so its size gives import no reason to refuse
    // it.
    test::Decoy decoy(2080);
    const std::string decoy_bytes = ReadFile(decoy.victim);
    WriteFile("P.txt", "Hello\n");
    fs::create_symlink(decoy.victim, "LINK.SCR");
    const test::Ran link = Zorbix({"import", "P.txt", "-o", "LINK.SCR", "--database", "A.FLD"});
    EXPECT_EQ(link.status, 1);
    EXPECT_EQ(ReadFile(decoy.victim), decoy_bytes);
    EXPECT_TRUE(fs::is_symlink("LINK.SCR"));

    // Refused for its name, with status 2, before the question of overwriting the input comes up.
    // The hard link below has a proper screen file's name but is the same file as the input, so it
    // gets past that and must be stopped later, with status 1.
    const test::Ran over = Zorbix({"import", "P.txt", "-o", "P.txt", "--database", "A.FLD"});
    EXPECT_EQ(over.status, 2);
    EXPECT_EQ(ReadFile("P.txt"), "Hello\n");
    fs::create_hard_link("P.txt", "P.SCR"); // the input under a screen file's name
    EXPECT_EQ(Zorbix({"import", "P.txt", "--database", "A.FLD"}).status, 1);
    EXPECT_EQ(ReadFile("P.txt"), "Hello\n");

    mkfifo("FIFO.txt", 0600); // a pipe would block: refused
    const test::Ran fifo = Zorbix({"import", "FIFO.txt", "--database", "A.FLD"});
    EXPECT_EQ(fifo.status, 1);
    EXPECT_FALSE(fs::exists("FIFO.SCR"));
}

// The screen file's replacement killed, or failed with a full disk, at every write, flush,
// link and rename it makes: the file is the old one or the new one, never a mix, and a
// failure told (status 1) is a file not changed. The faults are injected by strace.
TEST(Import, EveryWriteKilledOrFailedLeavesTheOldOrTheNewScreenFile)
{
    if (std::system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed (scripts/bootstrap.sh installs it)";
    test::TempDir dir;
    const std::string old = test::ScreenBytes({{1, "old"}}, "OLD.FLD") + "TAIL";
    const std::string fresh = test::ScreenBytes({{1, "Hello"}}, "OLD.FLD") + "TAIL";
    WriteFile("P.txt", "Hello\n");
    // Output goes to files, so that it does not fill the test's log and err.txt can be shown when
    // a check fails.
    const std::string run = std::string("'") + ZORBIX_PATH + "' import P.txt >out.txt 2>err.txt";
    // Runs the import under strace with the given options and returns its exit status, or -1 when
    // a signal ended the command. A killed import does not give 1, so 1 stands for a failure the
    // program itself reported. Leak detection is off because LeakSanitizer does not work under
    // ptrace.
    const auto ran = [&](const std::string& strace) {
        const int status = std::system(
            ("ASAN_OPTIONS=detect_leaks=0 strace -f " + strace + " " + run + " </dev/null")
                .c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // For each call a clean run comes first and must succeed. Its trace tells how often the call
    // is made, and then the import is run again once per fault and per occurrence.
    for (const char* call : {"write", "fsync", "linkat", "rename"}) {
        WriteFile("P.SCR", old);
        ASSERT_EQ(ran("-o trace.txt -e trace=" + std::string(call)), 0) << ReadFile("err.txt");
        ASSERT_EQ(ReadFile("P.SCR"), fresh);
        const std::string trace = ReadFile("trace.txt");
        int calls = 0;
        // Counts the places where the name is followed by an opening bracket. With no match the
        // loops below run nothing for that call.
        for (size_t at = trace.find(std::string(call) + "("); at != std::string::npos;
             at = trace.find(std::string(call) + "(", at + 1))
            ++calls;
        for (const char* fault : {"signal=SIGKILL", "error=ENOSPC"})
            for (int n = 1; n <= calls; ++n) {
                SCOPED_TRACE(testing::Message()
                             << call << " " << fault << " at " << n << " of " << calls);
                // An earlier round may have left the new file in place, so the old one is put back
                // before each fault.
                WriteFile("P.SCR", old);
                const int status = ran("-o /dev/null -e inject=" + std::string(call) + ":" + fault +
                                       ":when=" + std::to_string(n));
                const std::string after = ReadFile("P.SCR");
                EXPECT_TRUE(after == old || after == fresh);
                // Success and a kill may leave either file. After a reported failure just the old
                // one is right, since the user was told that nothing was written.
                if (status == 1)
                    EXPECT_EQ(after, old) << ReadFile("err.txt");
            }
    }
    // What a kill left behind is no screen file of the folder, and the next import clears it.
    WriteFile("P.SCR", old);
    // A run without faults, in the folder where the killed runs may have left their temporary
    // files.
    ASSERT_EQ(ran("-o /dev/null"), 0);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no set order, so the names are sorted before they are compared.
    // trace.txt is there from the counting runs.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"P.SCR", "P.txt", "err.txt", "out.txt", "trace.txt"}));
}

TEST(Import, Usage)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // None of the named files exists in the empty folder, so each message has to come from the
    // arguments themselves, before a missing picture is noticed.
    const Case cases[] = {
        {{"import"}, "import takes one picture"},
        {{"import", "A.txt", "B.txt"}, "import takes one picture"},
        {{"import", "A.png"}, "import reads a text picture FILE.txt or ANSI art FILE.ans"},
        {{"import", "A.txt", "-o", "-"}, "not written to standard output"},
        {{"import", "A.txt", "-o"}, "-o needs a value"},
        {{"import", "A.txt", "--database="}, "--database needs a file name"},
        {{"import", "A.txt", "--encoding", "latin1"},
         "--encoding takes cp437 or utf8, not \"latin1\""},
        {{"import", "A.txt", "--encoding"}, "--encoding needs a value"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const test::Ran ran = Zorbix(c.args);
        EXPECT_EQ(ran.status, 2);
        EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
    }
}

} // namespace
} // namespace zorbix
