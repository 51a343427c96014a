// A program run in a pseudo-terminal of its own, keys typed one by one as xterm sends them,
// every byte it writes recorded, and the recording replayed in a headless xterm
// (@xterm/headless, installed into node_modules by `scripts/bootstrap.sh test`): the screen
// after the start-up and after each key, cell by cell.
#pragma once

#include <string>
#include <vector>

namespace zorbix::test {

struct PtyKey {
    // A key name ("F1".."F12", "Enter", "Esc", "Tab", "Backspace", "Space", "Up", "Down",
    // "Left", "Right", "Home", "End", "Ins", "Del", "PgUp", "PgDn", "Ctrl-C", "Ctrl-E"), or
    // with `text` the characters as typed.
    std::string name;
    bool text = false;
    // False when the key may well draw nothing: then the recorder waits only briefly for it.
    bool expect_output = true;
};

struct PtyOptions {
    int cols = 80, rows = 25;
    std::string dir = ".";
    std::string term = "xterm-256color";
    std::string locale = "C.UTF-8";
    // NAME=VALUE added to the environment; with `clear_env` the whole environment but TERM
    // and the locale (LANG, and LC_ALL unless cleared).
    std::vector<std::string> env;
    bool clear_env = false;
};

struct PtyRecording {
    std::string raw;         // every byte written
    std::vector<size_t> ends; // where the start-up ended, then each key's output
    std::string error;       // why the run failed; "" when it did not
};

// Runs `argv` (an absolute path first) and types `keys` after the start-up has drawn.
PtyRecording RecordInPty(const std::vector<std::string>& argv, const PtyOptions& options,
                         const std::vector<PtyKey>& keys);

// The bytes xterm sends for key `name`, with the cursor keys in application mode or not.
std::string XtermKey(const std::string& name, bool application_cursor);

// The replay tools: "" when they are there, else what is missing and how to get it.
std::string ReplayMissing();

// The screens of `recording` in a headless xterm of `cols` x `rows`, in the text form that
// tests/support/xterm_replay.mjs prints. `error` says why it failed.
std::string ReplayInXterm(const PtyRecording& recording, int cols, int rows, std::string* error);

} // namespace zorbix::test
