// A journey: keys as the user types them, each step named for tmux and for the headless
// terminal's key scripts, and the program's own screens for them, from a run of the same
// keys on in-memory cells.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/headless_terminal.h"
#include "video/key.h"
#include "video/screen.h"

namespace zorbix::test {

class TmuxSession;

struct Step {
    std::string tmux;    // a tmux key name, or the text with `literal`
    bool literal = false;
    std::vector<Key> keys;
    std::vector<PtyKey> pty; // the same keys for a pseudo-terminal
};

Step Press(const std::string& tmux_name); // "F2", "Enter", "Escape", "NPage", "C-c", "S", ...
Step Type(const std::string& text);
std::vector<Step> Repeat(const std::string& tmux_name, int times);

struct Journey {
    std::string name;
    std::vector<Step> steps;
};

// The journeys that every terminal type must show cell for cell.
std::vector<Journey> Journeys();

// The program run on in-memory cells over `keys`, in a fresh folder with the sample
// database: the screen it shows at each key read, and how many keys it had taken then.
struct ModelRun {
    std::vector<size_t> taken;
    std::vector<Screen> screens;
};
// `prepare` runs in the folder before the program starts; `at_read` whenever it waits for a
// key, with the number of keys taken so far (what other programs do in between).
ModelRun RunModel(const std::vector<Key>& keys, const std::function<void()>& prepare = {},
                  const std::function<void(size_t taken)>& at_read = {});
// The screen shown once `keys` keys are typed.
const Screen* ScreenAfter(const ModelRun& run, size_t keys);

// Sends a step's keys to the pane; after a lone Esc the escape delay passes.
void SendStep(TmuxSession& tmux, const Step& step);
// All keys of a journey, in order.
std::vector<Key> KeysOf(const Journey& journey);
// The journey's keys for a pseudo-terminal; a key after which `model` shows the same screen
// as before is not waited for long.
std::vector<PtyKey> PtyKeysOf(const Journey& journey, const ModelRun& model);
// The journey's keys, one by one, for messages.
std::string Describe(const Journey& journey);

} // namespace zorbix::test
