/*
 * Runs the zorbix and recfield programs without a terminal and compares their exit status, both
 * output streams and the files they leave. The help text is compared word for word, and the table
 * that Commands() returns is held against the README and the manual page, whose roff source is
 * first reduced to plain lines. For `gensub`, the editor's own GenSub is driven with typed keys
 * and its file is the expected result for the command. The tests work on relative names, so a
 * temporary folder has to exist before a file is written or a program started.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "app/cli.h"
#include "editor/edit_screen.h"
#include "editor/sub_source.h"
#include "platform/files.h"
#include "run_binary.h"
#include "support/harness.h"
#include "version.h"

namespace zorbix {
namespace {

using test::ReadFile;
using test::RunBinary;
using test::WriteFile;

// A backward search from position 0 can only match at position 0, so the rest of a long text is
// not scanned.
bool StartsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

// Each case runs one command line and compares status and output. Status 2 carries extra rules on
// the shape of the message, which are tested once for all such cases at the end of the loop.
TEST(CommandLine, OptionsWorkWithoutATerminal)
{
    struct Case {
        const char* program;
        std::vector<std::string> args;
        int status;
        std::string out; // exact, or "Usage:" for the usage text
        std::string err; // a piece of it, "" for none at all
    };
    const std::string version = kVersion;
    // Arguments are taken from left to right, and the first that settles the matter wins: `--bogus
    // --help` is refused, while `--help --bogus` prints the usage and never complains.
    const Case cases[] = {
        {ZORBIX_PATH, {"--help"}, 0, "Usage:", ""},
        {ZORBIX_PATH, {"-h"}, 0, "Usage:", ""},
        {ZORBIX_PATH, {"--version"}, 0, "zorbix " + version + "\n", ""},
        {ZORBIX_PATH, {"render", "--help"}, 0, "Usage:", ""},
        {ZORBIX_PATH, {"gensub", "--help"}, 0, "Usage:", ""},
        {ZORBIX_PATH, {"--bogus"}, 2, "", "zorbix: unknown option --bogus\n"},
        {ZORBIX_PATH, {"bogus"}, 2, "", "zorbix: unknown command bogus\n"},
        {ZORBIX_PATH, {"render", "A.SCR", "--bogus", "--help"}, 2, "", "unknown option --bogus"},
        {ZORBIX_PATH, {"render", "--help", "--bogus"}, 0, "Usage:", ""},
        {ZORBIX_PATH, {"render"}, 2, "", "render takes one screen file"},
        {ZORBIX_PATH, {"render", "A.SCR", "B.SCR"}, 2, "", "render takes one screen file"},
        {ZORBIX_PATH,
         {"render", "A.SCR", "--to", "gif"},
         2,
         "",
         "--to takes text, ansi, html or png"},
        {ZORBIX_PATH, {"render", "A.SCR", "--to"}, 2, "", "--to needs a value"},
        {ZORBIX_PATH, {"render", "A.SCR", "-o"}, 2, "", "-o needs a value"},
        {ZORBIX_PATH, {"render", "A.SCR", "-o", ""}, 2, "", "-o needs a file name"},
        {ZORBIX_PATH,
         {"render", "A.SCR", "--to=png", "-o", "-"},
         2,
         "",
         "not written to standard output"},
        {ZORBIX_PATH, {"render", "A.SCR", "--fields"}, 2, "", "--fields goes with --to html"},
        {ZORBIX_PATH, {"render", "A.SCR", "--colour"}, 2, "", "unknown option --colour"},
        {ZORBIX_PATH, {"gensub", "A.SCR"}, 2, "", "gensub takes a screen file and a NAME"},
        {ZORBIX_PATH, {"gensub", "A.SCR", "N", "--title"}, 2, "", "--title needs a value"},
        {RECFIELD_PATH, {"--version"}, 0, "recfield " + version + "\n", ""},
        {RECFIELD_PATH, {"--help"}, 0, "Usage:", ""},
    };
    // The folder stays empty, so A.SCR does not exist. The refusals that name it still end with 2
    // and not 1, because the arguments are judged before the file is opened.
    test::TempDir dir;
    for (const Case& c : cases) {
        // Quotes around each argument keep an empty one, as in `-o ''`, visible in the trace of a
        // failure.
        std::string shown = c.program;
        for (const std::string& arg : c.args)
            shown += " '" + arg + "'";
        SCOPED_TRACE(shown);
        const test::Ran ran = RunBinary(c.program, c.args);
        EXPECT_EQ(ran.status, c.status);
        // Only the start of the help is tested here, because the test of the whole text below
        // compares it in full and zorbix and recfield each have their own.
        if (c.out == "Usage:") {
            EXPECT_TRUE(StartsWith(ran.out, "Usage:")) << ran.out;
            EXPECT_NE(ran.out.find("--version"), std::string::npos);
        } else {
            EXPECT_EQ(ran.out, c.out);
        }
        // An empty `err` demands silence on standard error; otherwise the piece may stand anywhere
        // in the message.
        if (c.err.empty())
            EXPECT_EQ(ran.err, "");
        else
            EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
        // Two line ends mean one line for the reason and one for the hint, so the whole usage text
        // must not follow an error. The hint names zorbix, which fits because the recfield cases
        // in the table end with 0.
        if (c.status == 2) { // one line that says what was wrong, and where to look: no more
            const std::string try_help = "\nTry 'zorbix --help'.\n";
            EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 2) << ran.err;
            EXPECT_TRUE(StartsWith(ran.err, "zorbix: ")) << ran.err;
            EXPECT_TRUE(ran.err.ends_with(try_help)) << ran.err;
        }
        EXPECT_FALSE(FileExists("*.*")) << "a refused command left a file";
    }
}

// The whole text, as a user reads it: every line comes from a row of the command table.
TEST(CommandLine, UsageIsMadeFromTheCommandRows)
{
    const std::string expected =
        "Usage:\n"
        "  zorbix [--no-mouse]    start the screen designer in the current folder; --no-mouse\n"
        "                         (or ZORBIX_MOUSE=0) leaves the mouse to the terminal; under\n"
        "                         GNU screen it is left there unless ZORBIX_MOUSE=1\n"
        "  zorbix render FILE.SCR [--to text|ansi|html|png] [-o OUT] [--fields] [--utf8]\n"
        "                         write a picture of the design: UTF-8 text (the default),\n"
        "                         ANSI art, an HTML page or a PNG; OUT is by default\n"
        "                         FILE.txt, FILE.ans, FILE.html or FILE.png beside FILE.SCR,\n"
        "                         \"-\" is standard output (not for png); --fields names the\n"
        "                         fields of the placeholders in the HTML page; --utf8 writes\n"
        "                         the ANSI art in UTF-8 for a terminal, not in the PC's bytes;\n"
        "                         png needs libansilove (the Debian package libansilove1)\n"
        "  zorbix gensub FILE.SCR NAME [--title TITLE]\n"
        "                         write the SUB source NAME.bas of the design, as Gen Sub does\n"
        "  zorbix check FILE.SCR [--database NAME.FLD] [--json]\n"
        "                         check the design against the field records of its database\n"
        "                         (the one record 26 names, or NAME.FLD): one problem a line,\n"
        "                         FILE.SCR:ROW:COL: text, or one JSON document; writes nothing\n"
        "  zorbix import FILE.txt|FILE.ans [-o FILE.SCR] [--database NAME.FLD]\n"
        "                [--encoding cp437|utf8] [--approximate]\n"
        "                         write the screen file of a text or ANSI picture of the\n"
        "                         design (by default FILE.SCR beside it); record 26 names\n"
        "                         NAME.FLD, or keeps the database of the file replaced; the\n"
        "                         picture is UTF-8 or the PC's bytes (cp437) as --encoding\n"
        "                         says, else as the file does; --approximate gives what the\n"
        "                         PC has no character for a look-alike\n"
        "  zorbix --help          this text\n"
        "  zorbix --version       the version\n"
        "Exit status: 0 done, 1 a file could not be read or written (or check found\n"
        "problems), 2 bad usage.\n";
    // The text is compared twice: as the function returns it, and below as the program prints it,
    // which also covers the way from the option to standard output.
    EXPECT_EQ(UsageText(), expected);
    const test::Ran ran = RunBinary(ZORBIX_PATH, {"--help"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.out, expected);
}

// The README's synopsis says what the usage says, command for command.
TEST(CommandLine, TheReadmeShowsEveryCommandsSynopsis)
{
    const std::string readme = ReadFile(README_PATH);
    // Stops at once if the README could not be read, instead of failing once more for every
    // command.
    ASSERT_FALSE(readme.empty());
    for (const Command& command : Commands()) {
        // The README indents its synopsis by four blanks and the usage by two, so the same line
        // without its first two characters is what the usage must hold.
        const std::string line =
            "    zorbix " + std::string(command.name) + " " + std::string(command.synopsis) + "\n";
        SCOPED_TRACE(line);
        EXPECT_NE(readme.find(line), std::string::npos);
        EXPECT_NE(UsageText().find(line.substr(2)), std::string::npos);
    }
}

// Runs of blanks and line ends as one blank: a synopsis may be wrapped.
std::string Words(const std::string& text)
{
    // A blank is added only after a word, so leading blanks vanish and at most one can be left at
    // the end: " a \n b " becomes "a b " and then "a b". Cutting a single character is therefore
    // enough.
    std::string out;
    for (const char ch : text)
        if (ch != ' ' && ch != '\n')
            out += ch;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    return out.empty() || out.back() != ' ' ? out : out.substr(0, out.size() - 1);
}

// The SYNOPSIS of a manual page as text, one line per .br: .B and .I join their words with
// blanks, .BR, .IR, .RB and .BI run them together, and quoted words keep their blanks.
std::vector<std::string> ManSynopsis(const std::string& page)
{
    // Starts with one empty line, so that lines.back() is valid before the first .br is met.
    std::vector<std::string> lines(1);
    bool in_synopsis = false;
    for (size_t at = 0; at < page.size();) {
        // If the last line has no line end, `end` is the size of the page and `at` goes one past
        // it, which ends the loop.
        const size_t end = std::min(page.find('\n', at), page.size());
        std::string line = page.substr(at, end - at);
        at = end + 1;
        // Every section heading switches the state, so the heading after SYNOPSIS ends the
        // collecting.
        if (line.rfind(".SH", 0) == 0) {
            in_synopsis = line == ".SH SYNOPSIS";
            continue;
        }
        if (!in_synopsis)
            continue;
        if (line == ".br") {
            lines.emplace_back();
            continue;
        }
        // Roff writes a minus sign as \-. Each replacement takes one backslash away and adds none,
        // so searching again from the start comes to an end.
        for (size_t dash; (dash = line.find("\\-")) != std::string::npos;)
            line.replace(dash, 2, "-");
        // The first word is taken as the macro and does not enter the text. A line without a blank
        // has no words: `space` is then npos and the loop below is not entered.
        const size_t space = line.find(' ');
        const std::string macro = line.substr(0, space);
        std::vector<std::string> words;
        for (size_t i = space; i != std::string::npos && i < line.size();) {
            while (i < line.size() && line[i] == ' ')
                ++i;
            if (i >= line.size())
                break;
            // `quoted` also counts as 0 or 1 in the arithmetic, to step over the quotes. In `.BR
            // "a b" c` the quote is at 4 and its partner at 8, so the word is the 8 - 4 - 1 = 3
            // characters from 5, "a b", and the search goes on at 9. A quote that is not closed
            // takes the rest of the line.
            const bool quoted = line[i] == '"';
            const size_t stop = quoted ? line.find('"', i + 1) : line.find(' ', i);
            words.push_back(line.substr(
                i + quoted, (stop == std::string::npos ? line.size() : stop) - i - quoted));
            i = stop == std::string::npos ? line.size() : stop + quoted;
        }
        std::string text;
        // The length tells the macros apart: .B and .I are 2 characters long and put a blank
        // between words, the mixed ones are 3 long and put none. `.RB [ \-o` thus gives "[-o".
        for (const std::string& word : words)
            text += (macro.size() == 2 && !text.empty() ? " " : "") + word;
        // Source lines between two .br belong to one line of the synopsis and are joined by one
        // blank.
        lines.back() += (lines.back().empty() ? "" : " ") + text;
    }
    return lines;
}

// The manual page's synopsis says what the usage says, command for command.
TEST(CommandLine, TheManualPageShowsEveryCommandsSynopsis)
{
    const std::vector<std::string> synopsis = ManSynopsis(ReadFile(MAN_PATH));
    // Makes sure that the section was found and split; a page that could not be read would leave a
    // single empty line.
    ASSERT_GE(synopsis.size(), 5u);
    EXPECT_EQ(synopsis.front(), "zorbix [--no-mouse]");
    EXPECT_EQ(synopsis.back(), "zorbix --help | --version");
    for (const Command& command : Commands()) {
        // Words brings a synopsis wrapped over several lines down to the single line that
        // ManSynopsis makes of the page.
        const std::string line =
            Words("zorbix " + std::string(command.name) + " " + std::string(command.synopsis));
        EXPECT_NE(std::find(synopsis.begin(), synopsis.end(), line), synopsis.end())
            << line << "\nnot in the manual page's synopsis:\n"
            << testing::PrintToString(synopsis);
    }
}

// The same design through the editor's Gen Sub dialogs and through `zorbix gensub`.
TEST(GenSubCommand, WritesTheEditorsSubSourceByteForByte)
{
    struct Case {
        const char* what;
        std::map<int, std::string> lines;
        std::string name, title, file;
    };
    // `file` shows what becomes of the name: blanks around it are dropped and letters are made
    // capitals, so "  ab " gives AB.bas. Eight characters is the longest name that is taken.
    const Case cases[] = {
        {"blank design", {}, "blank", "", "BLANK.bas"},
        {"text, a box and a placeholder",
         {{1, "\xC9\xCD\xCD\xBB"},
          {2, "    abcde" + std::string(30, ' ') + "fghijk"},
          {4, std::string(79, ' ') + "z"},
          {6, std::string(19, ' ') + "Name: \xDB\xDB\xDB\xDB\xDB \"q\""}},
         "myscr",
         "My title",
         "MYSCR.bas"},
        {"a name with blanks around it", {{3, "         Hello"}}, "  ab ", "", "AB.bas"},
        {"a name of 8 characters", {{25, "last line"}}, "abcdefgh", "t", "ABCDEFGH.bas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string from_editor;
        {
            test::Harness h;
            ClearDesign(h.program);
            for (const auto& [row, text] : c.lines)
                h.program.design.Write(row, 1, text);
            // The keys are queued before GenSub is called, in the order its dialogs ask: the name,
            // then the title, each ended with Enter. An empty title is just the Enter.
            h.keys.Type(c.name);
            h.keys.Push(kEnter);
            h.keys.Type(c.title);
            h.keys.Push(kEnter);
            GenSub(h.program);
            from_editor = ReadFile(c.file);
            // Without this, two empty results would compare as equal and the case would pass with
            // nothing written.
            ASSERT_FALSE(from_editor.empty());
        }
        // The command gets a folder of its own once the harness is gone, so the file compared at
        // the end is not the one the editor wrote.
        test::TempDir dir;
        WriteFile("DESIGN.SCR", test::ScreenBytes(c.lines, "SAMPLE.FLD"));
        const test::Ran ran =
            RunBinary(ZORBIX_PATH, {"gensub", "DESIGN.SCR", c.name, "--title", c.title});
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(ReadFile(c.file), from_editor);
    }
}

// Three things share one folder: an old file is replaced whole, a bad name leaves no file behind,
// and a link is not followed. The list of .bas files therefore has to be compared before the link
// is made.
TEST(GenSubCommand, ReplacesAnOldFileAndRefusesNamesTheDialogCouldNotTake)
{
    test::TempDir dir;
    WriteFile("DESIGN.SCR", test::ScreenBytes({{3, "  Hello"}}, ""));
    // Longer than the new source, so the exact comparison below would show a tail of x if the old
    // file were only written over from its start.
    WriteFile("MYSCR.bas", std::string(500, 'x'));
    ASSERT_EQ(RunBinary(ZORBIX_PATH, {"gensub", "DESIGN.SCR", "MYSCR"}).status, 0);
    // The two blanks before "Hello" are not part of the output: the text starts at column 3 of row
    // 3, hence 3,3.
    EXPECT_EQ(
        ReadFile("MYSCR.bas"),
        "  sub MYSCR.frame static\r\n        pnc \"Hello\",3,3,fg,bg\r\n  end sub ' MYSCR\r\n");

    struct Case {
        std::string name, err;
    };
    // These are bad usage, status 2. "../x" and "a\\b" are within 8 characters, so it is their
    // characters that are refused, not their length; NINECHARS has 9 and fails on length alone.
    const Case refused[] = {
        {"", "NAME is empty"},
        {"   ", "NAME is empty"},
        {"NINECHARS", "more than the 8 characters"},
        {"../x", "letters and digits only"},
        {"a\\b", "letters and digits only"},
        {"a..b", "letters and digits only"},
        {"A B:C", "letters and digits only, not \"A B:C\""},
        {"A_B", "letters and digits only"},
        {"a\tb", "cannot be typed"},
        {"\xFF\xFE", "not UTF-8"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const test::Ran ran = RunBinary(ZORBIX_PATH, {"gensub", "DESIGN.SCR", c.name});
        EXPECT_EQ(ran.status, 2);
        EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
    }
    EXPECT_EQ(ListFiles("*.bas"), std::vector<std::string>{"MYSCR.bas"});

    // NAME.bas as a link to a file outside: never written through.
    std::filesystem::create_directory("outside");
    WriteFile("outside/decoy.bas", "decoy\n");
    std::filesystem::create_symlink("outside/decoy.bas", "LINK.bas");
    // The name is made LINK, so the output would go to the link. The status is not compared, as
    // both refusing and replacing the link are accepted; what counts is that the decoy keeps its
    // bytes.
    RunBinary(ZORBIX_PATH, {"gensub", "DESIGN.SCR", "link"});
    EXPECT_EQ(ReadFile("outside/decoy.bas"), "decoy\n");
    // If the link was replaced by a regular file, that file must be the new source. The 23
    // characters are the length of the expected start.
    if (!std::filesystem::is_symlink("LINK.bas")) {
        EXPECT_EQ(ReadFile("LINK.bas").substr(0, 23), "  sub LINK.frame static");
    }

    // X is a valid name, so this gets past the arguments and fails on the file: status 1 instead
    // of 2, and no X.bas is left behind.
    const test::Ran missing = RunBinary(ZORBIX_PATH, {"gensub", "NONE.SCR", "X"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Cannot open NONE.SCR"), std::string::npos) << missing.err;
    EXPECT_FALSE(FileExists("X.bas"));
}

} // namespace
} // namespace zorbix
