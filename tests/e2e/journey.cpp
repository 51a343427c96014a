/*
 * Builds scripted key sequences once in three forms: what tmux is sent, the keys the in-memory
 * program reads and the keys for a pseudo-terminal. The in-memory run stores a screen at each key
 * read together with the number of keys taken, and later lookups go by that number. The
 * pseudo-terminal keys therefore need a model run over the same journey's keys in the same order.
 * The sequences themselves are put together from small step lists joined with +.
 */
#include "e2e/journey.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <thread>

#include "app/start_up.h"
#include "e2e/tmux_session.h"
#include "e2e/zorbix_session.h"
#include "editor/program.h"
#include "support/scripted_keyboard.h"
#include "support/temp_dir.h"
#include "video/console.h"
#include "video/keyboard.h"

namespace zorbix::test {
namespace {

// The key the in-memory program reads, and the name the pseudo-terminal scripts use for it.
struct Named {
    Key key;
    const char* script;
};

// Looked up by tmux's name, which can differ from the script's: "NPage" is "PgDn" there. The map
// is built at the first call and lives on, so the reference stays valid.
const std::map<std::string, Named>& KeyNames()
{
    static const std::map<std::string, Named> names = {
        {"F1", {kF1, "F1"}},         {"F2", {kF2, "F2"}},         {"F3", {kF3, "F3"}},
        {"F4", {kF4, "F4"}},         {"F8", {kF8, "F8"}},         {"F9", {kF9, "F9"}},
        {"Enter", {kEnter, "Enter"}}, {"Escape", {kEsc, "Esc"}},  {"Tab", {kTab, "Tab"}},
        {"BSpace", {kBackspace, "Backspace"}}, {"Up", {kUp, "Up"}}, {"Down", {kDown, "Down"}},
        {"Left", {kLeft, "Left"}},   {"Right", {kRight, "Right"}}, {"Home", {kHome, "Home"}},
        {"End", {kEnd, "End"}},      {"PPage", {kPgUp, "PgUp"}},  {"NPage", {kPgDn, "PgDn"}},
        {"IC", {kIns, "Ins"}},       {"DC", {kDel, "Del"}},       {"C-c", {kCtrlC, "Ctrl-C"}},
        {"Space", {Char(' '), "Space"}}, {"C-e", {kCtrlE, "Ctrl-E"}},
        {"F10", {kF10, "F10"}},      {"C-z", {kCtrlZ, "Ctrl-Z"}}, {"C-y", {kCtrlY, "Ctrl-Y"}},
    };
    return names;
}

// Takes `a` by value and appends to that copy, so a shared list such as `choice` is left unchanged
// when a journey is built on it.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Step> Menu(const std::string& group, const std::string& item)
{
    return {Press("F1"), Press(group), Press(item)};
}

} // namespace

// The table is searched first; any other single character is typed as text, so "S" needs no entry.
// A longer unknown name throws, so a misspelt key stops the test instead of being sent to tmux.
Step Press(const std::string& tmux_name)
{
    Step step;
    step.tmux = tmux_name;
    const auto it = KeyNames().find(tmux_name);
    if (it != KeyNames().end()) {
        step.keys = {it->second.key};
        step.pty = {{it->second.script}};
    } else if (tmux_name.size() == 1) {
        step.keys = {Char(static_cast<uint8_t>(tmux_name[0]))};
        step.pty = {{tmux_name, true}};
    } else {
        throw std::invalid_argument("no key named " + tmux_name);
    }
    return step;
}

// One step for tmux but one key per byte for the other two forms: "Hello" is 1 step and 5 keys.
// Positions in a model run therefore count keys, not steps.
Step Type(const std::string& text)
{
    Step step;
    step.tmux = text;
    step.literal = true;
    for (char ch : text) {
        step.keys.push_back(Char(static_cast<uint8_t>(ch)));
        step.pty.push_back({std::string(1, ch), true});
    }
    return step;
}

// `times` must not be negative: the cast would turn it into a huge count.
std::vector<Step> Repeat(const std::string& tmux_name, int times)
{
    return std::vector<Step>(static_cast<size_t>(times), Press(tmux_name));
}

// Each journey begins at the title screen and so can run by itself in a fresh folder. Within a
// journey the order matters, as later steps use the cursor position, the fields and the files that
// earlier ones left.
std::vector<Journey> Journeys()
{
    // From the title screen and the choice into the editor on the sample database.
    const std::vector<Step> choice = {Press("Escape"), Press("Down"), Press("Down"), Press("Up"),
                                      Press("S")};
    return {
        {"TypingAndMoving",
         choice + std::vector<Step>{Type("Hello"), Press("Enter"), Type("World"), Press("Left"),
                                    Press("Left"), Press("IC"), Type("xy"), Press("Home"),
                                    Press("End"), Press("Up")} +
             Repeat("Down", 3) + Repeat("Right", 5) +
             std::vector<Step>{Press("Tab"), Press("BSpace"), Press("DC"), Type("z"),
                               Press("C-c"), Type("!")} +
             Repeat("Down", 21) + std::vector<Step>{Type("bottom")}},
        {"MenusHelpAndMessages",
         choice + std::vector<Step>{Press("Escape"), Press("Space"), Press("F1"), Press("Down"),
                                    Press("Down"), Press("Escape"), Press("1"), Press("Escape"),
                                    Press("5"), Press("1")} +
             Menu("4", "1") + std::vector<Step>{Press("Space")} + Menu("5", "2") +
             std::vector<Step>{Press("N")}},
        {"FieldListFormsAndInformationPages",
         choice + Repeat("Down", 4) + Repeat("Right", 19) +
             std::vector<Step>{Press("F2"), Press("NPage"), Press("NPage"), Press("PPage"),
                               Press("N"), Press("Enter"), Press("N"), Press("P"), Press("F"),
                               Press("Enter"), Press("Enter"), Press("Enter"), Press("I"),
                               Press("F3"), Press("x"), Press("Right"), Press("Right"),
                               Press("F4"), Press("F2"), Press("Escape")}},
        {"BoxDialogsAndFiles",
         choice + std::vector<Step>{Press("Down"), Type("Name")} + Menu("3", "1") +
             std::vector<Step>{Press("Y")} + Repeat("Down", 3) + Repeat("Right", 10) +
             std::vector<Step>{Press("Enter"), Press("Down"), Press("Enter")} + Menu("1", "4") +
             std::vector<Step>{Type("MYSCR"), Press("Enter"), Type("Customers"), Press("Enter")} +
             Menu("1", "2") + std::vector<Step>{Press("C-e"), Type("CUST"), Press("Enter")} +
             Menu("2", "8") +
             Menu("1", "1") + std::vector<Step>{Press("Enter"), Press("F8"), Press("Down"),
                                                Press("Enter")}},
    };
}

// The sample is made before `prepare` runs, so `prepare` can change its files. The folder is
// declared before the program and so is removed only after the program is gone.
ModelRun RunModel(const std::vector<Key>& keys, const std::function<void()>& prepare,
                  const std::function<void(size_t taken)>& at_read)
{
    ModelRun run;
    TempDir dir;
    Zorbix::MakeSample();
    if (prepare)
        prepare();
    Screen screen;
    ScriptedKeyboard keyboard;
    Console console(screen, keyboard);
    Program program(console);
    for (Key k : keys)
        keyboard.Push(k);
    // All keys are queued before the start, so the difference is the number taken: with 5 keys and
    // 3 left it is 2. One count can occur several times when the program reads again without
    // having taken a key.
    keyboard.on_read = [&](const Screen& s) {
        run.taken.push_back(keys.size() - keyboard.Left());
        run.screens.push_back(s);
        if (at_read)
            at_read(run.taken.back());
    };
    // Running out of keys or a terminal signal is an accepted end, and the screens stored so far
    // are returned. Other exceptions reach the caller.
    try {
        RunProgram(program);
    } catch (const ScriptEnd&) {
    } catch (const TerminalSignal&) {
    }
    return run;
}

// With `taken` 0, 1, 1, 3, asking for 2 keys gives the third screen. The counts never fall, so the
// loop may stop at the first larger one. The result is null if no read came that early, and it
// points into `run`, which must outlive it.
const Screen* ScreenAfter(const ModelRun& run, size_t keys)
{
    // The last read before more keys were taken: a key that is no key (Ctrl-C in the editor)
    // is taken together with the next one.
    const Screen* shown = nullptr;
    for (size_t i = 0; i < run.taken.size() && run.taken[i] <= keys; ++i)
        shown = &run.screens[i];
    return shown;
}

// Text goes out literally, since tmux would take a word such as "Enter" for the key of that name.
void SendStep(TmuxSession& tmux, const Step& step)
{
    if (step.literal)
        tmux.Literal(step.tmux);
    else
        tmux.Keys({step.tmux});
    // Without the pause the next key's bytes could be read together with the Esc as one escape
    // sequence.
    if (step.tmux == "Escape") // a lone Esc: let the escape delay pass
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
}

std::vector<Key> KeysOf(const Journey& journey)
{
    std::vector<Key> keys;
    for (const Step& step : journey.steps)
        keys.insert(keys.end(), step.keys.begin(), step.keys.end());
    return keys;
}

// `model` must come from a run over KeysOf(journey): the number of keys gathered so far is used as
// the position in that run.
std::vector<PtyKey> PtyKeysOf(const Journey& journey, const ModelRun& model)
{
    std::vector<PtyKey> keys;
    for (const Step& step : journey.steps) {
        for (PtyKey key : step.pty) {
            const Screen* before = ScreenAfter(model, keys.size());
            const Screen* after = ScreenAfter(model, keys.size() + 1);
            // A move of the cursor alone counts as output too. Output is also expected where the
            // model has no screen to compare. A key taken only together with the next one finds
            // the same stored screen twice, so none is expected for it.
            key.expect_output = before == nullptr || after == nullptr ||
                                 before->cells != after->cells || !(before->cursor == after->cursor);
            keys.push_back(key);
        }
    }
    return keys;
}

// Typed characters are quoted to tell them from named keys: Press("NPage") followed by Type("Hi")
// reads PgDn 'H' 'i'.
std::string Describe(const Journey& journey)
{
    std::string text = journey.name + ":";
    for (const Step& step : journey.steps)
        for (const PtyKey& key : step.pty)
            text += " " + (key.text ? "'" + key.name + "'" : key.name);
    return text;
}

} // namespace zorbix::test
