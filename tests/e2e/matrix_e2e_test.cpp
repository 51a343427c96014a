// Every journey under every terminal type: after each step the terminal must show the
// program's own screen, every cell's character and colours and the cursor's place and
// visibility. Types without back-colour erase are read from tmux; those with it (where tmux
// cannot tell the colour of erased cells) from the headless terminal of the shared tools.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/journey.h"
#include "e2e/terminal_state.h"
#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace zorbix::test {
namespace {

struct TypeCase {
    TermType type;
    bool through_tmux;
};

const std::vector<TypeCase>& Types()
{
    static const std::vector<TypeCase> types = {
        {{"tmux-256color", 256, true, "C.UTF-8"}, true},
        {{"screen-256color", 256, true, "C.UTF-8"}, true},
        {{"screen", 8, true, "C.UTF-8"}, true},
        {{"vt220", 0, true, "C.UTF-8"}, true},
        {{"tmux-256color", 256, false, "C"}, true},
        {{"screen", 8, false, "POSIX"}, true},
        {{"xterm-256color", 256, true, "C.UTF-8", false, true}, false},
        // Characters and cursor in tmux too: programs often run there with this TERM.
        {{"xterm-256color", 256, true, "C.UTF-8", true}, true},
        {{"xterm", 8, true, "C.UTF-8", false, true}, false},
        {{"linux", 8, true, "C.UTF-8"}, false},
    };
    return types;
}

bool MakeSample()
{
    int status = 0;
    Shell(std::string(RECFIELD_BIN) + " create SAMPLE " + SAMPLE_DIR + "/SAMPLE.def 2>&1",
          &status);
    return status == 0;
}

TermState ReadPane(const TmuxSession& tmux)
{
    std::istringstream cursor(tmux.Format("#{cursor_x} #{cursor_y} #{cursor_flag}"));
    int x = 0, y = 0, flag = 0;
    cursor >> x >> y >> flag;
    return ParseTmux(tmux.Capture(true), x, y, flag != 0);
}

// Waits until the pane shows `screen`; the difference when it never does.
std::string WaitForScreen(const TmuxSession& tmux, const Screen& screen, const TermType& type)
{
    const TermState expected = Expected(screen, type);
    std::string difference;
    tmux.WaitFor([&] {
        difference = Difference(expected, ReadPane(tmux), type.bce);
        return difference.empty();
    });
    return difference;
}

void ThroughTmux(const Journey& journey, const TermType& type)
{
    const ModelRun model = RunModel(KeysOf(journey));
    TempDir dir;
    ASSERT_TRUE(MakeSample());
    TmuxSession tmux(dir.Path(), ZORBIX_BIN, 80, 25, type.term, type.locale);
    size_t typed = 0;
    const Screen* screen = ScreenAfter(model, 0);
    ASSERT_NE(screen, nullptr);
    std::string difference = WaitForScreen(tmux, *screen, type);
    ASSERT_EQ(difference, "") << "at the start\n" << tmux.Capture();
    for (size_t i = 0; i < journey.steps.size(); ++i) {
        const Step& step = journey.steps[i];
        if (step.literal)
            tmux.Literal(step.tmux);
        else
            tmux.Keys({step.tmux});
        if (step.tmux == "Escape") // a lone Esc: let the escape delay pass
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
        typed += step.keys.size();
        screen = ScreenAfter(model, typed);
        ASSERT_NE(screen, nullptr);
        difference = WaitForScreen(tmux, *screen, type);
        ASSERT_EQ(difference, "") << "after step " << i + 1 << " (" << step.tmux << ")\n"
                                  << tmux.Capture();
    }
}

// The recorder lives beside the repository, as it does in CI; a lone clone skips what needs it.
#define SKIP_WITHOUT_RECORDER()                                                                   \
    if (!std::filesystem::exists(std::string(TERMBYTES_DIR) + "/ptyrun.py")) {                    \
        ASSERT_EQ(std::getenv("CI"), nullptr) << "the shared tools are missing: " << TERMBYTES_DIR; \
        GTEST_SKIP() << "no headless terminal recorder beside the repository: " << TERMBYTES_DIR;  \
    }

// `env` sets variables for the program; `raw` gets every byte it wrote.
void ThroughHeadlessTerminal(const Journey& journey, const TermType& type,
                             const std::string& env = "", std::string* raw = nullptr)
{
    SKIP_WITHOUT_RECORDER();
    const std::vector<Key> keys = KeysOf(journey);
    const ModelRun model = RunModel(keys);
    TempDir dir;
    ASSERT_TRUE(MakeSample());
    std::filesystem::create_directory("run");
    WriteFile("keys.json", ScriptOf(journey));
    int status = 0;
    const std::string log =
        // Unsaved work goes to the test's folder, never the user's own state folder.
        Shell(env + " XDG_STATE_HOME=" + dir.Path() + "/.state sh " + E2E_DIR + "/termbytes_run.sh " +
                  TERMBYTES_DIR + " run keys.json " + type.term + " " + type.locale + " " +
                  dir.Path() + " " + ZORBIX_BIN + " 2>&1",
              &status);
    ASSERT_EQ(status, 0) << log << ReadFile("run/ptyrun.log") << ReadFile("run/vt.log");
    const std::vector<TermState> shown = ParseScreensText(ReadFile("run/screens.txt"));
    ASSERT_EQ(shown.size(), keys.size() + 1) << "one screen after the start and after each key";
    for (size_t k = 0; k < shown.size(); ++k) {
        const Screen* screen = ScreenAfter(model, k);
        ASSERT_NE(screen, nullptr);
        const std::string difference = Difference(Expected(*screen, type), shown[k]);
        ASSERT_EQ(difference, "") << "after key " << k << " of " << ScriptOf(journey);
    }
    if (raw != nullptr)
        *raw = ReadFile("run/raw.bin");
}

// Single-line boxes go out through the terminal's line-drawing set, a byte a piece, unless the
// curses library's own switch holds that set broken under UTF-8, or the terminal's entry says
// so (U8, as the Linux console's does): then as UTF-8. The cells are the same either way.
struct LineDrawingCase {
    std::string env;
    TermType type;
    std::string switch_on; // what the entry switches to the set with
    bool line_set;
};

const std::vector<LineDrawingCase>& LineDrawingCases()
{
    static const TermType xterm{"xterm-256color", 256, true, "C.UTF-8", false, true};
    static const std::vector<LineDrawingCase> cases = {
        {"", xterm, "\x1b(0", true},
        {"NCURSES_NO_UTF8_ACS=1", xterm, "\x1b(0", false},
        {"", {"linux", 8, true, "C.UTF-8"}, "\x0e", false},
    };
    return cases;
}

struct LineDrawing : testing::TestWithParam<size_t> {};

TEST_P(LineDrawing, TheSetOrUnicodeShowTheSameBoxes)
{
    const LineDrawingCase& c = LineDrawingCases()[GetParam()];
    SCOPED_TRACE(c.type.term + " " + c.env);
    std::string raw;
    ThroughHeadlessTerminal(Journeys()[3], c.type, c.env, &raw);
    if (HasFatalFailure() || IsSkipped())
        return;
    EXPECT_EQ(raw.find(c.switch_on) != std::string::npos, c.line_set);
    EXPECT_EQ(raw.find("\u2500") != std::string::npos, !c.line_set); // the horizontal line
}

INSTANTIATE_TEST_SUITE_P(Types, LineDrawing, testing::Range(size_t{0}, LineDrawingCases().size()));

// On a terminal larger than 80 x 25 the surface sits in the top-left corner and nothing
// outside it takes its colours (erasing to the end of a line would give them the blue).
TEST(LargerTerminal, NothingOutsideTheSurfaceIsColoured)
{
    SKIP_WITHOUT_RECORDER();
    const Journey journey = Journeys()[3]; // boxes, dialogs, files
    const ModelRun model = RunModel(KeysOf(journey));
    TempDir dir;
    ASSERT_TRUE(MakeSample());
    std::filesystem::create_directory("run");
    WriteFile("keys.json", ScriptOf(journey));
    int status = 0;
    const std::string log = Shell(std::string("TERMBYTES_COLS=100 TERMBYTES_ROWS=30 sh ") +
                                      E2E_DIR + "/termbytes_run.sh " + TERMBYTES_DIR +
                                      " run keys.json xterm-256color C.UTF-8 " + dir.Path() +
                                      " " + ZORBIX_BIN + " 2>&1",
                                  &status);
    ASSERT_EQ(status, 0) << log << ReadFile("run/ptyrun.log") << ReadFile("run/vt.log");
    const std::string outside = Shell(
        "python3 -c 'import json, sys\n"
        "screens = [s for s in json.load(open(\"run/screens.json\"))[\"screens\"] if s[\"kind\"] in (\"startup\", \"key\")]\n"
        "bad = [(s[\"index\"], y + 1, x + 1) for s in screens for y, row in enumerate(s[\"cells\"])\n"
        "       for x, c in enumerate(row) if (x >= 80 or y >= 25) and (c[2] is not None or c[0] not in (\"\", \" \"))]\n"
        "print(len(screens), len(bad), bad[:5])'");
    EXPECT_EQ(outside.substr(outside.find(' ') + 1, 2), "0 ") << outside;
    EXPECT_EQ(std::atoi(outside.c_str()), static_cast<int>(KeysOf(journey).size()) + 1) << outside;
}

struct Matrix : testing::TestWithParam<std::tuple<size_t, size_t>> {};

TEST_P(Matrix, EveryStepShowsTheProgramsScreen)
{
    const Journey journey = Journeys()[std::get<0>(GetParam())];
    const TypeCase& type = Types()[std::get<1>(GetParam())];
    if (type.through_tmux)
        ThroughTmux(journey, type.type);
    else
        ThroughHeadlessTerminal(journey, type.type);
}

std::string CaseName(const testing::TestParamInfo<std::tuple<size_t, size_t>>& info)
{
    const TypeCase& type = Types()[std::get<1>(info.param)];
    std::string name = Journeys()[std::get<0>(info.param)].name + "_" + type.type.term + "_" +
                       type.type.locale + (type.through_tmux ? "_tmux" : "_headless");
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Journeys, Matrix,
                         testing::Combine(testing::Range(size_t{0}, Journeys().size()),
                                          testing::Range(size_t{0}, Types().size())),
                         CaseName);

} // namespace
} // namespace zorbix::test
