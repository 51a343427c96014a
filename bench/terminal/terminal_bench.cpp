// Terminal output and latency: the frames that scripted key sequences produce are shown by
// the real terminal backend on a pseudo-terminal; the bytes it sends for each frame are
// compared with the fewest bytes that make the same change.
//   zorbix_terminal_bench [ZORBIX_BINARY]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "editor/edit_screen.h"
#include "editor/program.h"
#include "editor/program_database.h"
#include "formats/cp437.h"
#include "recfield/recfield_lib.h"
#include "support/scripted_keyboard.h"
#include "video/ncurses_terminal.h"

using namespace zorbix;
using Clock = std::chrono::steady_clock;

namespace {

// With n frames there are n - 1 times: key_us[i - 1] is the time taken to get from frames[i - 1]
// to frames[i].
struct Run {
    std::vector<Screen> frames; // the screen at each key read
    std::vector<double> key_us; // time from one read to the next: handling one key
};

// Runs the editor headless over `keys`, keeping each frame and the time each key took.
Run RunEditor(const std::vector<Key>& keys, bool with_database)
{
    Run run;
    Screen screen;
    ScriptedKeyboard keyboard;
    Console console(screen, keyboard);
    Program p(console);
    if (with_database) {
        // The names and both indexes are set up and the record file opened before ReloadFieldTable
        // reads the fields through them. The path is relative, so main must have entered its
        // folder and called MakeDatabase first.
        p.database_name = "BENCH.FLD";
        p.base_name = "BENCH";
        p.files.indexes.IndexOpen(1, p.database_name);
        p.files.indexes.IndexOpen(2, p.database_name);
        p.files.database =
            RecordFile::Open(p.database_name, kFieldRecordLength, RecordFile::Mode::ReadWrite);
        ReloadFieldTable(p);
    }
    for (Key k : keys)
        keyboard.Push(k);
    Clock::time_point last{};
    keyboard.on_read = [&](const Screen& s) {
        const auto now = Clock::now();
        // The first read has no earlier one to measure from, so it only stores a frame.
        if (!run.frames.empty())
            run.key_us.push_back(std::chrono::duration<double, std::micro>(now - last).count());
        run.frames.push_back(s);
        // The clock is read again after the screen has been copied, so the copy is not charged to
        // the next key.
        last = Clock::now();
    };
    // The script running out reaches here as ScriptEnd, which is the normal end of a run; the
    // frames collected so far are kept.
    try {
        EditScreen(p);
    } catch (const ScriptEnd&) {
    }
    return run;
}

// The fewest bytes that turn `from` into `to`: per run of changed cells one cursor move,
// the glyphs' UTF-8 bytes and a colour sequence where the colour changes; then the cursor.
size_t LowerBound(const Screen& from, const Screen& to)
{
    // The length of a cursor move depends on its digits: row 9, column 5 takes 6 bytes, row 12,
    // column 40 takes 8.
    auto cup = [](int row, int col) {
        return std::string("\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H").size();
    };
    size_t bytes = 0;
    // -1 stands for not known yet, so the first changed cell pays for a move and a colour. at_row
    // staying at -1 also tells the cursor step below that no cell was printed.
    int attr = -1, at_row = -1, at_col = -1;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int col = 1; col <= kScreenCols; ++col) {
            const Cell& c = to.At(row, col);
            if (c == from.At(row, col))
                continue;
            // Printing a glyph leaves the terminal's cursor one column to the right, so a
            // neighbour needs no move. Three changed letters of one colour from row 3, column 10
            // cost 7 for the move, 8 for the colour and 3 for the glyphs: 18 bytes.
            if (row != at_row || col != at_col)
                bytes += cup(row, col);
            if (c.attr != attr) {
                bytes += std::strlen("\x1b[30;44m");
                attr = c.attr;
            }
            bytes += Cp437ToUtf8(c.ch).size();
            at_row = row;
            at_col = col + 1;
        }
    }
    const Cursor& k = to.cursor;
    // Showing and hiding the cursor take sequences of the same length, so one string measures
    // both.
    if (k.visible != from.cursor.visible)
        bytes += std::strlen("\x1b[?25h");
    // A move is counted only for a visible cursor that the output has not already left in place,
    // and only if it changed position or printing carried it away. A letter typed at column 5 with
    // the cursor going on to column 6 adds nothing; an arrow key that changes no cell costs one
    // move.
    if (k.visible && (k.row != at_row || k.col != at_col) &&
        (k.row != from.cursor.row || k.col != from.cursor.col || at_row != -1))
        bytes += cup(k.row, k.col);
    return bytes;
}

// The master side of a pseudo-terminal, drained by a thread that counts what arrives.
class PtyCounter {
  public:
    // The terminal pair must be open before the thread starts, as Drain reads master_ at once.
    PtyCounter()
    {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
            std::perror("openpty");
            std::exit(1);
        }
        reader_ = std::thread([this] { Drain(); });
    }
    ~PtyCounter()
    {
        // The thread is stopped and joined before the descriptors are closed, so it cannot poll a
        // closed or reused number. It notices the flag within about one poll timeout, 20 ms.
        stop_ = true;
        reader_.join();
        close(master_);
        close(slave_);
    }
    int slave() const { return slave_; }
    size_t Count() const { return count_; }
    // Waits until everything written so far has arrived.
    void Settle()
    {
        // Asks for three checks in a row, 2 ms apart, with no new bytes; an arrival starts the
        // count again. A call therefore takes at least 6 ms, which is why callers must stop their
        // own clock first.
        for (int quiet = 0; quiet < 3;) {
            const size_t before = count_;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            quiet = count_ == before ? quiet + 1 : 0;
        }
    }

  private:
    // Runs on the reader thread. Without it the terminal's buffer could fill up and block the
    // program writing to the slave side. The timeout on poll lets the loop look at stop_ even when
    // nothing arrives.
    void Drain()
    {
        char buf[65536];
        while (!stop_) {
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, 20) > 0) {
                const ssize_t n = read(master_, buf, sizeof buf);
                if (n > 0) {
                    count_ += static_cast<size_t>(n);
                    if (std::getenv("ZORBIX_BENCH_DUMP") != nullptr) // the bytes, for a look
                        std::fwrite(buf, 1, static_cast<size_t>(n), stderr),
                            std::fputs("|\n", stderr);
                }
            }
        }
    }
    int master_ = -1, slave_ = -1;
    std::atomic<size_t> count_{0};
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

// Takes a copy, so sorting leaves the caller's order alone. The index is p * n cut to a whole
// number and held to the last element: 5 values at 0.5 give index 2, the middle one, and 10 values
// at 0.99 give index 9, the largest. No values give 0.
double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

struct Sequence {
    const char* name;
    std::vector<Key> keys;
    bool with_database;
};

std::vector<Key> Typed(const std::string& text)
{
    std::vector<Key> keys;
    // The cast keeps a byte above 127 from turning negative where char is signed.
    for (char ch : text)
        keys.push_back(Char(static_cast<uint8_t>(ch)));
    return keys;
}

std::vector<Key> Join(std::initializer_list<std::vector<Key>> parts)
{
    std::vector<Key> keys;
    for (const auto& part : parts)
        keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

// Makes 25 fields, FIELDA to FIELDY, each with a length of 10 to match its ten-character format.
// The files go into the current folder.
void MakeDatabase()
{
    std::vector<FieldDefinition> fields;
    for (int i = 0; i < 25; ++i) {
        FieldDefinition f;
        f.name = std::string("FIELD") + static_cast<char>('A' + i);
        f.format = "##########";
        f.length = 10;
        fields.push_back(f);
    }
    CreateDatabase("BENCH", fields);
}

// CPU seconds a started zorbix uses over one idle second on a pseudo-terminal.
double IdleCpu(const char* binary, double* first_frame_ms)
{
    int master = -1;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    const auto start = Clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        execl(binary, binary, static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without flushing the stdio buffers copied from
        // the parent, which would print their contents twice.
        _exit(127);
    }
    // The first frame has arrived when output stops for a moment after it began.
    size_t got = 0;
    char buf[65536];
    // Moves forward with each read, so the silence that ends the loop is not part of the first
    // frame's time.
    Clock::time_point last = start;
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        // Allows 2 s for the first byte, then takes 50 ms without output as the end of the frame.
        if (poll(&fd, 1, got == 0 ? 2000 : 50) <= 0)
            break;
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
        last = Clock::now();
    }
    *first_frame_ms = std::chrono::duration<double, std::milli>(last - start).count();
    auto cpu = [pid] {
        FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
        if (f == nullptr)
            return -1.0;
        char text[1024] = {};
        const size_t n = std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
        text[n] = 0;
        // The command name stands in parentheses and may itself hold spaces or a bracket, so the
        // fields are counted from the last closing one. From there eleven are skipped, state
        // first, to reach utime and stime.
        const char* p = std::strrchr(text, ')');
        unsigned long utime = 0, stime = 0;
        std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
        // The kernel counts in clock ticks; at 100 ticks a second, 3 ticks give 0.03 s.
        return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    };
    // Taken once the first frame is out, so the work of starting up cancels out in the difference.
    const double before = cpu();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double after = cpu();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    close(master);
    return after - before;
}

} // namespace

int main(int argc, char** argv)
{
    char dir_template[] = "/tmp/zorbix-bench-XXXXXX";
    // Everything after this uses relative database names, so the folder must be entered before
    // MakeDatabase.
    if (mkdtemp(dir_template) == nullptr || chdir(dir_template) != 0)
        return 1;
    MakeDatabase();
    // Set before the terminal object is made, since curses looks up TERM when it starts, and
    // before PtyCounter starts its thread, as changing the environment is not safe beside a thread
    // reading it.
    setenv("TERM", "xterm-256color", 1);
    // Unsaved work of the runs stays in the bench's folder, never the user's state folder.
    setenv("XDG_STATE_HOME", (std::string(dir_template) + "/.state").c_str(), 1);

    std::vector<Key> moves;
    for (int i = 0; i < 10; ++i)
        moves.push_back(kRight);
    for (int i = 0; i < 5; ++i)
        moves.push_back(kDown);
    moves.push_back(kLeft);
    moves.push_back(kUp);
    const std::vector<Sequence> sequences = {
        {"type a line of text", Typed("Name:   Address:   City:   Zip code:   Phone:"), false},
        {"move the cursor", moves, false},
        {"help box open and closed", {kEsc, Char(' '), kEsc, Char(' ')}, false},
        {"F1 menus opened and closed", {kF1, Char('1'), kEsc, Char('5'), Char('1')}, false},
        {"message box (Define Attributes)", {kF1, Char('4'), Char('1')}, false},
        {"field list with PgDn", Join({{kF2, kPgDn, kPgDn, kPgUp, kEsc}}), true},
    };

    FILE* tty = nullptr;
    // Declared before the terminal, so it is destroyed after it and the slave side stays open for
    // as long as the terminal may write.
    PtyCounter pty;
    tty = fdopen(pty.slave(), "r+");
    const auto start = Clock::now();
    NcursesTerminal terminal(tty, tty);
    std::printf("%-34s %7s %7s %6s %9s %9s\n", "sequence", "bytes", "bound", "ratio", "p50 us",
                "p99 us");
    bool first = true;
    double worst_ratio = 0;
    std::vector<double> all_latency;
    for (const Sequence& seq : sequences) {
        // The whole sequence runs headless first and its frames are shown afterwards, so the
        // editor's time and the terminal's are measured apart and added below.
        const Run run = RunEditor(seq.keys, seq.with_database);
        size_t bytes = 0, bound = 0;
        std::vector<double> latency;
        for (size_t i = 0; i < run.frames.size(); ++i) {
            const size_t before = pty.Count();
            const auto t0 = Clock::now();
            terminal.Present(run.frames[i]);
            // Stopped before Settle, whose waiting would otherwise swamp the time of showing the
            // frame.
            const double present_us =
                std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            // All bytes of this frame must be in before the count is read, or they would be
            // charged to the next one.
            pty.Settle();
            if (first) {
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                std::printf("first frame in-process: %.2f ms (%zu bytes)\n", ms,
                            pty.Count() - before);
                first = false;
            }
            if (i == 0)
                continue; // the start of each run redraws the surface from whatever was shown
            bytes += pty.Count() - before;
            bound += LowerBound(run.frames[i - 1], run.frames[i]);
            // The latency of a key is the editor's time to handle it plus the time to show the
            // frame it led to.
            latency.push_back(run.key_us[i - 1] + present_us);
        }
        // A sequence that needs no bytes gets ratio 0 instead of a division by zero, and so cannot
        // become the worst.
        const double ratio =
            bound == 0 ? 0 : static_cast<double>(bytes) / static_cast<double>(bound);
        worst_ratio = std::max(worst_ratio, ratio);
        // The latencies are pooled, so the final p99 is taken over the keys of all sequences and
        // is not an average of their percentiles.
        all_latency.insert(all_latency.end(), latency.begin(), latency.end());
        std::printf("%-34s %7zu %7zu %6.2f %9.1f %9.1f\n", seq.name, bytes, bound, ratio,
                    Percentile(latency, 0.5), Percentile(latency, 0.99));
    }
    terminal.Restore();
    std::printf("worst ratio %.2f (goal 2.0, aim 1.5); key + frame p99 %.1f us (goal 1000)\n",
                worst_ratio, Percentile(all_latency, 0.99));
    if (argc > 1) {
        double first_frame_ms = 0;
        const double cpu = IdleCpu(argv[1], &first_frame_ms);
        std::printf("real binary: first frame %.1f ms after start (goal 30); CPU while idle for 1 "
                    "s: %.3f s\n",
                    first_frame_ms, cpu);
    }
    return 0;
}
