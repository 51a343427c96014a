// Every journey under every terminal type: after each step the terminal must show the
// program's own screen, every cell's character and colours and the cursor's place and
// visibility. Types without back-colour erase are read from tmux; those with it (where tmux
// cannot tell the colour of erased cells) from a headless xterm.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "e2e/journey.h"
#include "e2e/terminal_state.h"
#include "e2e/tmux_session.h"
#include "e2e/zorbix_session.h"
#include "support/headless_terminal.h"
#include "support/missing_tool.h"
#include "support/temp_dir.h"

namespace zorbix::test {
namespace {

struct TypeCase {
    TermType type;
    bool through_tmux;
    // Started with only PATH, HOME, LANG and TERM, as over ssh or sudo: no TMUX or STY tells
    // the program where it runs.
    bool cleared_env = false;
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
        {{"xterm-256color", 256, true, "C.UTF-8", true}, true, true},
        {{"xterm", 8, true, "C.UTF-8", false, true}, false},
        {{"linux", 8, true, "C.UTF-8"}, false},
    };
    return types;
}

// Waits until the pane shows `screen`; the difference when it never does.
std::string WaitForScreen(const TmuxSession& tmux, const Screen& screen, const TermType& type)
{
    return WaitForPane(tmux, Expected(screen, type), type.bce);
}

void ThroughTmux(const Journey& journey, const TermType& type, bool cleared_env)
{
    const ModelRun model = RunModel(KeysOf(journey));
    TempDir dir;
    ASSERT_TRUE(Zorbix::MakeSample());
    const std::string command =
        cleared_env ? "env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=" + dir.Path() +
                          " LANG=" + type.locale + " TERM=" + type.term + " " + ZORBIX_BIN
                    : std::string(ZORBIX_BIN);
    TmuxSession tmux(dir.Path(), command, 80, 25, type.term, type.locale);
    size_t typed = 0;
    const Screen* screen = ScreenAfter(model, 0);
    ASSERT_NE(screen, nullptr);
    std::string difference = WaitForScreen(tmux, *screen, type);
    ASSERT_EQ(difference, "") << "at the start\n" << tmux.Capture();
    for (size_t i = 0; i < journey.steps.size(); ++i) {
        const Step& step = journey.steps[i];
        SendStep(tmux, step);
        typed += step.keys.size();
        screen = ScreenAfter(model, typed);
        ASSERT_NE(screen, nullptr);
        difference = WaitForScreen(tmux, *screen, type);
        ASSERT_EQ(difference, "") << "after step " << i + 1 << " (" << step.tmux << ")\n"
                                  << tmux.Capture();
    }
}

// The screens that a headless xterm of `cols` x `rows` showed after the start-up and after each
// key of `journey`; `raw` gets every byte the program wrote.
std::vector<TermState> RunHeadless(const Journey& journey, const ModelRun& model,
                                   const TermType& type, const std::vector<std::string>& env,
                                   std::string* raw = nullptr, int cols = 80, int rows = 25)
{
    TempDir dir;
    EXPECT_TRUE(Zorbix::MakeSample());
    PtyOptions options;
    options.cols = cols;
    options.rows = rows;
    options.dir = dir.Path();
    options.term = type.term;
    options.locale = type.locale;
    // Unsaved work goes to the test's folder, never the user's own state folder.
    options.env = {"XDG_STATE_HOME=" + dir.Path() + "/.state", "ESCDELAY=25"};
    options.env.insert(options.env.end(), env.begin(), env.end());
    const std::vector<PtyKey> keys = PtyKeysOf(journey, model);
    const PtyRecording recording = RecordInPty({ZORBIX_BIN}, options, keys);
    EXPECT_EQ(recording.error, "") << Describe(journey);
    std::string error;
    const std::string text = ReplayInXterm(recording, cols, rows, &error);
    EXPECT_EQ(error, "");
    if (raw != nullptr)
        *raw = recording.raw;
    std::vector<TermState> shown = ParseScreensText(text);
    EXPECT_EQ(shown.size(), keys.size() + 1) << "one screen after the start and after each key";
    return shown;
}

// `env` sets variables for the program; `raw` gets every byte it wrote.
void ThroughHeadlessTerminal(const Journey& journey, const TermType& type,
                             const std::vector<std::string>& env = {}, std::string* raw = nullptr)
{
    SKIP_WHEN_MISSING(ReplayMissing());
    const ModelRun model = RunModel(KeysOf(journey));
    const std::vector<TermState> shown = RunHeadless(journey, model, type, env, raw);
    for (size_t k = 0; k < shown.size(); ++k) {
        const Screen* screen = ScreenAfter(model, k);
        ASSERT_NE(screen, nullptr);
        const std::string difference = Difference(Expected(*screen, type), shown[k]);
        ASSERT_EQ(difference, "") << "after key " << k << " of " << Describe(journey);
    }
}

// Single-line boxes go out through the terminal's line-drawing set, a byte a piece, unless the
// curses library's own switch holds that set broken under UTF-8, or the terminal's entry says
// so (U8, as the Linux console's does): then as UTF-8. The cells are the same either way.
struct LineDrawingCase {
    std::vector<std::string> env;
    TermType type;
    std::string switch_on; // what the entry switches to the set with
    bool line_set;
};

const std::vector<LineDrawingCase>& LineDrawingCases()
{
    static const TermType xterm{"xterm-256color", 256, true, "C.UTF-8", false, true};
    static const std::vector<LineDrawingCase> cases = {
        {{}, xterm, "\x1b(0", true},
        {{"NCURSES_NO_UTF8_ACS=1"}, xterm, "\x1b(0", false},
        {{}, {"linux", 8, true, "C.UTF-8"}, "\x0e", false},
    };
    return cases;
}

struct LineDrawing : testing::TestWithParam<size_t> {};

TEST_P(LineDrawing, TheSetOrUnicodeShowTheSameBoxes)
{
    const LineDrawingCase& c = LineDrawingCases()[GetParam()];
    SCOPED_TRACE(c.type.term + (c.env.empty() ? "" : " " + c.env[0]));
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
    SKIP_WHEN_MISSING(ReplayMissing());
    const Journey journey = Journeys()[3]; // boxes, dialogs, files
    const ModelRun model = RunModel(KeysOf(journey));
    const TermType xterm{"xterm-256color", 256, true, "C.UTF-8", false, true};
    const std::vector<TermState> shown = RunHeadless(journey, model, xterm, {}, nullptr, 100, 30);
    for (size_t k = 0; k < shown.size(); ++k) {
        ASSERT_EQ(shown[k].marked_outside, 0) << "after key " << k << " of " << Describe(journey);
        const Screen* screen = ScreenAfter(model, k);
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(Difference(Expected(*screen, xterm), shown[k]), "") << "after key " << k;
    }
}

struct Matrix : testing::TestWithParam<std::tuple<size_t, size_t>> {};

TEST_P(Matrix, EveryStepShowsTheProgramsScreen)
{
    const Journey journey = Journeys()[std::get<0>(GetParam())];
    const TypeCase& type = Types()[std::get<1>(GetParam())];
    if (type.through_tmux)
        ThroughTmux(journey, type.type, type.cleared_env);
    else
        ThroughHeadlessTerminal(journey, type.type);
}

std::string CaseName(const testing::TestParamInfo<std::tuple<size_t, size_t>>& info)
{
    const TypeCase& type = Types()[std::get<1>(info.param)];
    std::string name = Journeys()[std::get<0>(info.param)].name + "_" + type.type.term + "_" +
                       type.type.locale + (type.through_tmux ? "_tmux" : "_headless") +
                       (type.cleared_env ? "_cleared_env" : "");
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
