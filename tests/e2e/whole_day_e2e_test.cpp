// A user's whole day through the real program in tmux: a screen saved under another name and
// loaded back, a figlet picture imported and loaded, a box drawn through a placeholder, F2
// over another one, Default Screen undone and redone, a format shortened by recfield while the program
// runs, try mode over mismatched placeholders and a field on row 25, check on the day's
// screen and asked for JSON on a file that is not there. After every key the pane
// must show the program's own screen, every cell's character and both colours and the cursor,
// as the same keys and the same outside commands give it on in-memory cells; the files are
// checked byte for byte on the way.
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "e2e/journey.h"
#include "e2e/terminal_state.h"
#include "e2e/tmux_session.h"
#include "e2e/zorbix_session.h"
#include "formats/text.h"
#include "support/missing_tool.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace zorbix::test {
namespace {

const std::string kBlock = "\xE2\x96\x88"; // U+2588, the placeholder's block in a text picture

std::string Times(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

std::string Recfield(const std::string& args)
{
    int status = 0;
    const std::string out = Shell(std::string(RECFIELD_BIN) + " " + args + " 2>&1", &status);
    EXPECT_EQ(status, 0) << args << ": " << out;
    return out;
}

// What both runs add to the sample database before the program starts: two fields placed
// by another program: MEMO at 14,20 (10 wide) and NOTE on the status line's row, at 25,60 (5 wide).
void AddPlacedFields()
{
    Recfield("add SAMPLE.FLD --name MEMO --format @@@@@@@@@@ --comment 'Memo' --row 14 --col 20");
    Recfield("add SAMPLE.FLD --name NOTE --format @@@@@ --comment 'A note' --row 25 --col 60");
}

// figlet's "Day" on the first rows, NAME's and CITY's placeholders where the day placed them,
// MEMO's cut to 6 blocks (its format has 10) and NOTE's on row 25; imported as FIG.SCR.
void ImportFiglet()
{
    int status = 0;
    const std::string art = Shell("figlet -w 80 Day", &status);
    ASSERT_EQ(status, 0) << art;
    std::vector<std::string> lines;
    for (size_t at = 0; at < art.size();) {
        const size_t end = art.find('\n', at);
        lines.push_back(art.substr(at, end - at));
        at = end == std::string::npos ? art.size() : end + 1;
    }
    ASSERT_LE(lines.size(), 9u);
    lines.resize(25);
    lines[9] = std::string(19, ' ') + Times(kBlock, 24);
    lines[11] = std::string(19, ' ') + Times(kBlock, 20);
    lines[13] = std::string(19, ' ') + Times(kBlock, 6);
    lines[24] = std::string(59, ' ') + Times(kBlock, 5);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    WriteFile("FIG.txt", text);
    const std::string err =
        Shell(std::string(ZORBIX_BIN) + " import FIG.txt --database SAMPLE.FLD 2>&1", &status);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err, "FIG.SCR:14:20: the placeholder of field MEMO (record 12) is 6 blocks long, "
                   "its format 10 characters\n");
}

void ShortenName() { Recfield("change SAMPLE.FLD NAME --format @@@@@@@@@@@@@@@ --force"); }

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Step> Menu(const std::string& group, const std::string& item)
{
    return {Press("F1"), Press(group), Press(item)};
}

// The day's keys, and what is done outside the program before a step's keys.
struct Day {
    std::vector<Step> steps;
    std::vector<std::pair<size_t, std::function<void()>>> outside; // step index, action
    // The steps after which the test looks at more than the screen.
    size_t saved_as_cust = 0, before_default = 0, loaded_fig = 0, saved_sample = 0, boxed = 0,
           zip_placed = 0, default_screen = 0, undone = 0, redone = 0, undone_again = 0,
           on_name = 0, on_memo = 0, on_note = 0;
};

Day TheDay()
{
    Day day;
    std::vector<Step>& s = day.steps;
    s = std::vector<Step>{Press("S")} + Repeat("Down", 9) + Repeat("Right", 19) +
        std::vector<Step>{Press("F2"), Press("N"), Press("Enter"), Press("N"), Press("Enter")} +
        Repeat("Down", 2) +
        std::vector<Step>{Press("F2"), Press("C"), Press("Enter"), Press("N"), Press("Enter")} +
        Menu("1", "2") + std::vector<Step>{Press("C-e"), Type("CUST"), Press("Enter")};
    day.saved_as_cust = s.size();
    s = s + Menu("2", "8") + Menu("1", "1") + std::vector<Step>{Press("Enter")}; // CUST.SCR
    day.outside.push_back({s.size(), ImportFiglet});
    s = s + Menu("1", "1") + std::vector<Step>{Press("Down"), Press("Enter")}; // FIG.SCR
    day.loaded_fig = s.size();
    s = s + Menu("1", "2") + std::vector<Step>{Press("Enter")}; // SAMPLE.SCR
    day.saved_sample = s.size();
    // A box from 8,30 to 13,50: its left side crosses NAME's and CITY's placeholders.
    s = s + Repeat("Up", 4) + Repeat("Right", 10) + Menu("3", "1") + std::vector<Step>{Press("Y")} +
        Repeat("Down", 5) + Repeat("Right", 20) + std::vector<Step>{Press("Enter"), Press("Enter")};
    day.boxed = s.size();
    // ZIP placed inside CITY's placeholder, at 12,25.
    s = s + std::vector<Step>{Press("Up")} + Repeat("Left", 25) +
        std::vector<Step>{Press("F2"), Press("Z"), Press("Enter"), Press("N"), Press("Enter")};
    day.zip_placed = s.size();
    s = s + std::vector<Step>{Press("Space")}; // the notice that CITY is off the design
    day.before_default = s.size();
    s = s + Menu("1", "5");
    day.default_screen = s.size();
    s = s + std::vector<Step>{Press("C-z")};
    day.undone = s.size();
    s = s + std::vector<Step>{Press("C-y")};
    day.redone = s.size();
    s = s + std::vector<Step>{Press("C-z")};
    day.undone_again = s.size();
    // NAME's format shortened to 15 by recfield while the program runs: its 24 blocks no
    // longer match. Try mode: NAME (skipped), ZIP, MEMO (skipped: 6 blocks for 10), NOTE on
    // row 25, back.
    day.outside.push_back({s.size(), ShortenName});
    s = s + std::vector<Step>{Press("F10")};
    day.on_name = s.size();
    s = s + std::vector<Step>{Press("Enter"), Type("123"), Press("Enter")};
    day.on_memo = s.size();
    s = s + std::vector<Step>{Press("Enter"), Type("ok")};
    day.on_note = s.size();
    s = s + std::vector<Step>{Press("Escape")};
    s = s + Menu("1", "2") + std::vector<Step>{Press("Enter")}; // the day's design, saved
    s = s + Menu("5", "4") + std::vector<Step>{Press("Y")};
    return day;
}

size_t KeysBefore(const Day& day, size_t step)
{
    size_t keys = 0;
    for (size_t i = 0; i < step; ++i)
        keys += day.steps[i].keys.size();
    return keys;
}

// The day on in-memory cells, in a folder of its own made as the real one is.
ModelRun RunDayModel(const Day& day)
{
    std::vector<Key> keys;
    for (const Step& step : day.steps)
        keys.insert(keys.end(), step.keys.begin(), step.keys.end());
    size_t done = 0;
    return RunModel(keys, AddPlacedFields, [&](size_t taken) {
        for (; done < day.outside.size() && KeysBefore(day, day.outside[done].first) <= taken;
             ++done)
            day.outside[done].second();
    });
}

struct DayType {
    TermType type;
    bool cleared_env;
};

const std::vector<DayType>& DayTypes()
{
    static const std::vector<DayType> types = {
        {{"tmux-256color", 256, true, "C.UTF-8"}, false},
        {{"screen", 8, false, "POSIX"}, false},
        {{"xterm-256color", 256, true, "C.UTF-8", true}, true},
    };
    return types;
}

std::string NameOf(const testing::TestParamInfo<size_t>& info)
{
    const DayType& t = DayTypes()[info.param];
    std::string name = t.type.term + "_" + t.type.locale + (t.cleared_env ? "_cleared_env" : "");
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

struct WholeDay : testing::TestWithParam<size_t> {};

TEST_P(WholeDay, EveryKeyShowsTheProgramsScreenAndTheFilesFollow)
{
    SKIP_WHEN_MISSING(Shell("command -v figlet").empty() ? "figlet" : "");
    const DayType& t = DayTypes()[GetParam()];
    const Day day = TheDay();
    const ModelRun model = RunDayModel(day);

    TempDir dir;
    ASSERT_TRUE(Zorbix::MakeSample());
    AddPlacedFields();
    const std::string command =
        t.cleared_env ? "env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=" + dir.Path() +
                            " LANG=" + t.type.locale + " TERM=" + t.type.term + " " + ZORBIX_BIN
                      : "env XDG_STATE_HOME=" + dir.Path() + "/.state " + ZORBIX_BIN;
    TmuxSession tmux(dir.Path(), command, 80, 25, t.type.term, t.type.locale);
    const auto shows = [&](size_t typed) {
        const Screen* screen = ScreenAfter(model, typed);
        return screen == nullptr ? std::string("no screen of the model")
                                 : WaitForPane(tmux, Expected(*screen, t.type), t.type.bce);
    };
    ASSERT_EQ(shows(0), "") << "at the start\n" << tmux.Capture();
    size_t typed = 0, done = 0;
    std::string before_default, laid_out, default_bytes, fields_before;
    for (size_t i = 0; i < day.steps.size(); ++i) {
        for (; done < day.outside.size() && day.outside[done].first == i; ++done)
            day.outside[done].second();
        const Step& step = day.steps[i];
        SendStep(tmux, step);
        typed += step.keys.size();
        if (i + 1 == day.steps.size())
            break; // the program has ended
        ASSERT_EQ(shows(typed), "") << "after step " << i + 1 << " (" << step.tmux << ")\n"
                                    << tmux.Capture();
        if (i + 1 == day.saved_as_cust) // Save As: CUST.SCR beside the database
            EXPECT_TRUE(tmux.WaitFor([] { return ReadFile("CUST.SCR").size() == 2080; }));
        if (i + 1 == day.saved_sample) {
            ASSERT_TRUE(tmux.WaitFor([] { return ReadFile("SAMPLE.SCR").size() == 2080; }));
            before_default = ReadFile("SAMPLE.SCR");
            EXPECT_EQ(before_default, ReadFile("FIG.SCR")); // loaded, then saved: the same
        }
        // Default Screen's file, and Ctrl-Z and Ctrl-Y give back and write again what it wrote.
        if (i + 1 == day.default_screen || i + 1 == day.redone)
            EXPECT_TRUE(tmux.WaitFor([&] {
                const std::string now = ReadFile("SAMPLE.SCR");
                laid_out = now;
                return now.size() == 2080 &&
                       now.find("   NAME            : " + std::string(24, '\xDB')) !=
                           std::string::npos &&
                       now.substr(2000) == before_default.substr(2000);
            })) << i + 1;
        if (i + 1 == day.redone)
            EXPECT_EQ(laid_out, default_bytes);
        if (i + 1 == day.default_screen)
            default_bytes = laid_out;
        if (i + 1 == day.before_default)
            fields_before = ReadFile("SAMPLE.FLD");
        if (i + 1 == day.undone || i + 1 == day.undone_again)
            EXPECT_TRUE(tmux.WaitFor([&] {
                return ReadFile("SAMPLE.SCR") == before_default &&
                       ReadFile("SAMPLE.FLD") == fields_before;
            })) << i + 1;
    }
    ASSERT_TRUE(tmux.WaitFor([&] { return tmux.Dead(); })) << tmux.Capture();
    EXPECT_EQ(tmux.ExitStatus(), 0);

    // CUST.SCR names the sample database; FIG.SCR is the picture with it.
    const std::string cust = ReadFile("CUST.SCR");
    ASSERT_EQ(cust.size(), 2080u);
    EXPECT_EQ(cust.substr(9 * 80, 80),
              std::string(19, ' ') + std::string(24, '\xDB') + std::string(37, ' '));
    EXPECT_EQ(cust.substr(2000), "SAMPLE.FLD" + std::string(70, ' '));

    // check reports what try mode skipped, and nothing else: the same rule.
    int status = 0;
    const std::string check = Shell(std::string(ZORBIX_BIN) + " check SAMPLE.SCR", &status);
    EXPECT_EQ(status, 1);
    std::string problems;
    for (size_t at = 0; at < check.size();) {
        const size_t end = check.find('\n', at);
        const std::string line = check.substr(at, end - at);
        if (line.find(":0:0: note: ") == std::string::npos)
            problems += line + "\n";
        at = end == std::string::npos ? check.size() : end + 1;
    }
    EXPECT_EQ(problems, "SAMPLE.SCR:10:20: the placeholder of field NAME (record 2) is 24 blocks "
                        "long, its format 15 characters\n"
                        "SAMPLE.SCR:14:20: the placeholder of field MEMO (record 12) is 6 blocks "
                        "long, its format 10 characters\n")
        << check;

    const std::string json =
        Shell(std::string(ZORBIX_BIN) + " check missing.SCR --json 2>/dev/null");
    EXPECT_EQ(json, "{\n  \"file\": \"missing.SCR\",\n  \"error\": \"Cannot open missing.SCR: No "
                    "such file or directory\"\n}\n");
}

INSTANTIATE_TEST_SUITE_P(Types, WholeDay, testing::Range<size_t>(0, 3), NameOf);

// What the day shows where a user looks, read from the program's own screens: Load takes
// what Save As and import wrote, figures and F2 keep placeholders whole, undo gives Default
// Screen's design back, and try mode skips what check would report and keeps row 25 readable.
TEST(WholeDayModel, ThePiecesFitEachOther)
{
    SKIP_WHEN_MISSING(Shell("command -v figlet").empty() ? "figlet" : "");
    const Day day = TheDay();
    const ModelRun model = RunDayModel(day);
    const auto after = [&](size_t step) -> const Screen& {
        const Screen* screen = ScreenAfter(model, KeysBefore(day, step));
        EXPECT_NE(screen, nullptr) << step;
        static const Screen none;
        return screen == nullptr ? none : *screen;
    };
    const std::string blocks24(24, '\xDB'), blocks20(20, '\xDB');

    // CUST.SCR loaded back: both placeholders, and the status line names the field there.
    const Screen& cust = after(day.outside[0].first);
    EXPECT_EQ(Text(cust, 10, 20, 24), blocks24) << ScreenDump(cust);
    EXPECT_EQ(Text(cust, 12, 20, 20), blocks20);
    EXPECT_NE(RowText(cust, 25).find("F3 = Disp Info :CITY"), std::string::npos);

    // FIG.SCR, imported from figlet's text, loaded: the art, and row 25 the status line.
    const Screen& fig = after(day.loaded_fig);
    EXPECT_EQ(Text(fig, 1, 1, 5), " ____") << ScreenDump(fig);
    EXPECT_EQ(Text(fig, 14, 20, 7), std::string(6, '\xDB') + " ");
    EXPECT_EQ(Text(fig, 25, 1, 11), " ESC = cmds");

    // The box's left side skips NAME's and CITY's cells; its right side is whole.
    const Screen& box = after(day.boxed);
    EXPECT_EQ(Text(box, 8, 30, 3), "\xDA\xC4\xC4") << ScreenDump(box);
    EXPECT_EQ(Text(box, 10, 20, 24), blocks24);
    EXPECT_EQ(Text(box, 12, 20, 20), blocks20);
    for (int row = 9; row <= 12; ++row)
        EXPECT_EQ(Text(box, row, 50, 1), "\xB3") << row;
    EXPECT_EQ(Text(box, 11, 30, 1), "\xB3");

    // ZIP over CITY: CITY comes off whole, and a notice says so.
    const Screen& zip = after(day.zip_placed);
    EXPECT_NE(RowOf(zip, "CITY is off the design: the placeholder of ZIP took its place"), 0)
        << ScreenDump(zip);
    const Screen& placed = after(day.zip_placed + 1);
    EXPECT_EQ(Text(placed, 12, 20, 20),
              std::string(5, ' ') + std::string(5, '\xDB') + std::string(10, ' '))
        << ScreenDump(placed);

    // Default Screen lays every field out; Ctrl-Z gives the design back cell for cell.
    const Screen& laid_out = after(day.default_screen);
    EXPECT_NE(RowOf(laid_out, "   NAME            : " + blocks24), 0) << ScreenDump(laid_out);
    EXPECT_NE(RowOf(laid_out, "   NOTE            : \xDB\xDB\xDB\xDB\xDB"), 0);
    const Screen& undone = after(day.undone);
    const Screen& redone = after(day.redone);
    const Screen& undone_again = after(day.undone_again);
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(RowText(undone, row), RowText(placed, row)) << row;
        EXPECT_EQ(RowText(redone, row), RowText(laid_out, row)) << row;
        EXPECT_EQ(RowText(undone_again, row), RowText(placed, row)) << row;
    }

    // Try mode skips what check would report: NAME's 24 blocks for its 15 places now,
    // MEMO's 6 for its 10: reached, told on row 25, nothing typed into them.
    const Screen& name = after(day.on_name);
    EXPECT_EQ(RowText(name, 25).rfind(" NAME: the placeholder does not match its field record", 0),
              0u)
        << ScreenDump(name);
    EXPECT_EQ(Text(name, 10, 20, 24), blocks24);
    const Screen& memo = after(day.on_memo);
    EXPECT_EQ(RowText(memo, 25).rfind(" MEMO: the placeholder does not match its field record", 0),
              0u)
        << ScreenDump(memo);
    EXPECT_EQ(Text(memo, 14, 20, 6), std::string(6, '\xDB')); // nothing typed into it
    // NOTE on row 25 is edited where it stands; its name, format and comment stay readable.
    const Screen& note = after(day.on_note);
    EXPECT_EQ(Text(note, 25, 1, 20), " NOTE  @@@@@  A note") << ScreenDump(note);
    EXPECT_EQ(Text(note, 25, 60, 2), "ok");
    EXPECT_EQ(note.At(25, 60).attr, 0x70); // the field being typed into: black on white
    EXPECT_EQ(note.At(25, 2).attr, 0x70);  // row 25's text: black on white
}

} // namespace
} // namespace zorbix::test
