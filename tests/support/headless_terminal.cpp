/*
 * Runs a program in a pseudo-terminal, types keys into it and keeps its output as one byte string
 * plus the offset where each step ended; a Node script then turns that recording into screens.
 * Typing and reading alternate, because the bytes sent for a cursor key depend on the mode found
 * in the output recorded so far. The replay needs only the recording, so it runs after the program
 * is gone. ReplayMissing tells beforehand whether its tools are there.
 */
#include "support/headless_terminal.h"

#include "support/shell.h"
#include "support/temp_dir.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zorbix::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Waits for the first byte up to `first`, then reads until `quiet` passes without one (at most
// `cap` in all). False when the program closed the terminal.
bool ReadUntilQuiet(int fd, std::string& raw, milliseconds first, milliseconds quiet,
                    milliseconds cap)
{
    const auto start = Clock::now();
    bool got = false;
    std::array<char, 16384> buf{};
    for (;;) {
        const auto now = Clock::now();
        if (now - start >= cap)
            return true;
        // Either wait is cut to what is left of the cap, so a program that never stops writing
        // cannot hold the loop: with a cap of 8000 ms and 7990 gone, a `quiet` of 40 becomes 10.
        const auto wait = std::min(got ? quiet : first,
                                   std::chrono::duration_cast<milliseconds>(cap - (now - start)));
        pollfd in{fd, POLLIN, 0};
        const int ready = poll(&in, 1, static_cast<int>(wait.count()));
        // A signal only restarts the wait; the cap still counts from `start`.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return true; // quiet (or nothing at all within `first`)
        const ssize_t n = read(fd, buf.data(), buf.size());
        if (n <= 0)
            return false; // EIO: the program is gone
        raw.append(buf.data(), static_cast<size_t>(n));
        got = true;
    }
}

// The program's cursor-key mode as its output left it (DECCKM).
bool ApplicationCursor(const std::string& raw)
{
    // The later sequence wins, and with neither the mode is normal. A missing `off` needs its own
    // test, as npos is the largest size_t and `on > off` would be false.
    const size_t on = raw.rfind("\x1b[?1h"), off = raw.rfind("\x1b[?1l");
    return on != std::string::npos && (off == std::string::npos || on > off);
}

std::vector<std::string> Environment(const PtyOptions& options)
{
    // A map holds each name once, so a later assignment replaces an inherited value instead of
    // adding a second entry.
    std::map<std::string, std::string> env;
    if (!options.clear_env) {
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string item = *e;
            const size_t eq = item.find('=');
            if (eq != std::string::npos)
                env[item.substr(0, eq)] = item.substr(eq + 1);
        }
        // LC_ALL outranks LANG and the other LC_ variables, so an inherited one would defeat the
        // chosen locale.
        env["LC_ALL"] = options.locale;
        // Not ours to inherit: the test may itself run in tmux or screen.
        env.erase("TMUX");
        env.erase("STY");
        // Programs that honour these two would take them over the size given to the
        // pseudo-terminal.
        env.erase("COLUMNS");
        env.erase("LINES");
    }
    env["TERM"] = options.term;
    env["LANG"] = options.locale;
    // Applied last, so an entry can replace even TERM or LANG. The split is at the first '=':
    // "A=b=c" sets A to "b=c", and an item without one is dropped.
    for (const std::string& item : options.env) {
        const size_t eq = item.find('=');
        if (eq != std::string::npos)
            env[item.substr(0, eq)] = item.substr(eq + 1);
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : env)
        out.push_back(name + "=" + value);
    return out;
}

const std::string kScript = std::string(ZORBIX_SOURCE_DIR) + "/tests/support/xterm_replay.mjs";
const std::string kModules = std::string(ZORBIX_SOURCE_DIR) + "/node_modules/@xterm/headless";

} // namespace

std::string XtermKey(const std::string& name, bool application_cursor)
{
    static const std::map<std::string, std::string> fixed = {
        {"F1", "\x1bOP"},      {"F2", "\x1bOQ"},      {"F3", "\x1bOR"},      {"F4", "\x1bOS"},
        {"F5", "\x1b[15~"},    {"F6", "\x1b[17~"},    {"F7", "\x1b[18~"},    {"F8", "\x1b[19~"},
        {"F9", "\x1b[20~"},    {"F10", "\x1b[21~"},   {"F11", "\x1b[23~"},   {"F12", "\x1b[24~"},
        {"Enter", "\r"},       {"Esc", "\x1b"},       {"Tab", "\t"},         {"Backspace", "\x7f"},
        {"Space", " "},        {"Ins", "\x1b[2~"},    {"Del", "\x1b[3~"},    {"PgUp", "\x1b[5~"},
        {"PgDn", "\x1b[6~"},   {"Ctrl-C", "\x03"},    {"Ctrl-E", "\x05"},
    };
    // Only the middle byte changes with the mode: Up is ESC [ A normally and ESC O A in
    // application mode.
    static const std::map<std::string, char> cursor = {
        {"Up", 'A'}, {"Down", 'B'}, {"Right", 'C'}, {"Left", 'D'}, {"Home", 'H'}, {"End", 'F'}};
    if (const auto it = fixed.find(name); it != fixed.end())
        return it->second;
    if (const auto it = cursor.find(name); it != cursor.end())
        return std::string("\x1b") + (application_cursor ? 'O' : '[') + it->second;
    // RecordInPty takes the empty string as the sign of an unknown name.
    return "";
}

PtyRecording RecordInPty(const std::vector<std::string>& argv, const PtyOptions& options,
                         const std::vector<PtyKey>& keys)
{
    PtyRecording rec;
    // Names are checked before the fork, so a misspelt key starts no program. The mode passed here
    // does not matter, since it never decides whether a name is known.
    for (const PtyKey& key : keys) {
        if (!key.text && XtermKey(key.name, false).empty()) {
            rec.error = "no key named " + key.name;
            return rec;
        }
    }
    const std::vector<std::string> env = Environment(options);
    // These arrays point into the strings of `argv` and `env`, which must stay unchanged until
    // execve; both lists end in a null pointer as it requires.
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.cols);
    size.ws_row = static_cast<unsigned short>(options.rows);
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        rec.error = std::string("forkpty: ") + std::strerror(errno);
        return rec;
    }
    if (pid == 0) {
        // The child leaves by _exit, so that it neither flushes stdio buffers copied from the test
        // process nor runs its exit handlers.
        if (chdir(options.dir.c_str()) != 0)
            _exit(126);
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    bool alive = ReadUntilQuiet(master, rec.raw, milliseconds(10000), milliseconds(300),
                                milliseconds(15000));
    // A start-up of 1200 bytes and a first key drawing 80 give the ends 1200 and 1280.
    rec.ends.push_back(rec.raw.size());
    for (const PtyKey& key : keys) {
        const std::string bytes = key.text ? key.name : XtermKey(key.name, ApplicationCursor(rec.raw));
        // Once the program is gone nothing more is typed, but each key still gets its end, so
        // `ends` has one entry more than `keys`.
        if (alive && write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            alive = false;
        if (alive)
            alive = ReadUntilQuiet(master, rec.raw, milliseconds(key.expect_output ? 4000 : 150),
                                   milliseconds(40), milliseconds(8000));
        rec.ends.push_back(rec.raw.size());
    }
    // What the program writes while closing is read too, so that it does not block on a full
    // terminal; it lands in `raw` after the last end and leaves `alive` as it was.
    kill(pid, SIGTERM);
    ReadUntilQuiet(master, rec.raw, milliseconds(500), milliseconds(50), milliseconds(1000));
    int status = 0;
    // Gives the program about a second, 100 waits of 10 ms, to end by itself.
    for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        usleep(10000);
    // Zero means still running. If the loop has already reaped the child this call returns -1, so
    // no signal goes to a stale pid.
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    close(master);
    if (!alive)
        rec.error = "the program ended before its last key";
    return rec;
}

std::string ReplayMissing()
{
    int status = 0;
    Shell("command -v node >/dev/null 2>&1", &status);
    if (status != 0)
        return "Node.js is not installed (scripts/bootstrap.sh test installs it)";
    if (!std::filesystem::exists(kModules + "/package.json"))
        return "the headless terminal is not installed in " + kModules +
               " (scripts/bootstrap.sh test runs npm ci)";
    return "";
}

std::string ReplayInXterm(const PtyRecording& recording, int cols, int rows, std::string* error)
{
    // mkdtemp writes the final name over the X's, hence a writable array.
    char folder[] = "/tmp/zorbix-replay-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        *error = std::string("mkdtemp: ") + std::strerror(errno);
        return "";
    }
    const std::string dir = folder;
    // The temporary stream closes at the end of the statement, and the block below closes the
    // other one, so both files are complete before node reads them.
    std::ofstream(dir + "/raw.bin", std::ios::binary) << recording.raw;
    {
        std::ofstream ends(dir + "/ends.txt");
        for (size_t end : recording.ends)
            ends << end << "\n";
    }
    int status = 0;
    const std::string out = Shell("node '" + kScript + "' " + dir + "/raw.bin " + dir +
                                      "/ends.txt " + std::to_string(cols) + " " +
                                      std::to_string(rows) + " 2>" + dir + "/err.txt",
                                  &status);
    // The script's error output must be read before the folder is removed. On success `error` is
    // left untouched.
    if (status != 0)
        *error = "the replay failed (" + std::to_string(status) + "): " + ReadFile(dir + "/err.txt");
    std::filesystem::remove_all(dir);
    return status == 0 ? out : "";
}

} // namespace zorbix::test
