#include "video/ncurses_terminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstring>
#include <langinfo.h>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <utility>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "formats/text.h"
#include "video/key_decoder.h"
#include "video/painter.h"
#include "video/read_term_caps.h"

namespace zorbix {
namespace {

// Signal handling is the only file-level state: the handler records the signal and wakes
// the wait through a pipe; the key loop does the rest.
volatile sig_atomic_t g_signal = 0;
int g_wake_pipe[2] = {-1, -1};

void OnSignal(int signo)
{
    g_signal = signo;
    if (g_wake_pipe[1] >= 0) {
        const int saved = errno;
        [[maybe_unused]] ssize_t n = write(g_wake_pipe[1], "s", 1);
        errno = saved;
    }
}

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// How long the rest of a key's or a mouse report's sequence may take to come.
constexpr int kSequenceRestMs = 500;

TermKey TermKeyOf(int code)
{
    if (code >= KEY_F(1) && code <= KEY_F(10))
        return static_cast<TermKey>(static_cast<int>(TermKey::F1) + (code - KEY_F(1)));
    switch (code) {
    case KEY_HOME:
    case KEY_FIND: return TermKey::Home; // a VT220's Find and Select stand where Home and End do
    case KEY_UP: return TermKey::Up;
    case KEY_PPAGE: return TermKey::PgUp;
    case KEY_LEFT: return TermKey::Left;
    case KEY_RIGHT: return TermKey::Right;
    case KEY_END:
    case KEY_SELECT: return TermKey::End;
    case KEY_DOWN: return TermKey::Down;
    case KEY_NPAGE: return TermKey::PgDn;
    case KEY_IC: return TermKey::Ins;
    case KEY_DC: return TermKey::Del;
    case KEY_ENTER: return TermKey::Enter;
    case KEY_BACKSPACE: return TermKey::Backspace;
    case KEY_SR: return TermKey::ShiftUp;
    case KEY_SF: return TermKey::ShiftDown;
    case KEY_SLEFT: return TermKey::ShiftLeft;
    case KEY_SRIGHT: return TermKey::ShiftRight;
    default: return TermKey::Other;
    }
}

// The key code curses gives the sequence of the (user-defined) capability `cap`; 0 none.
// rxvt names Shift-Up and Shift-Down only so (kUP, kDN), with codes of curses' own choosing.
int ExtendedKeyCode(const char* cap)
{
    const std::string sequence = TerminalString(cap);
    return sequence.empty() ? 0 : std::max(key_defined(sequence.c_str()), 0);
}

} // namespace

std::vector<std::string> TooSmallNotice(int cols, int rows)
{
    const std::string paragraphs[] = {
        "ZORBIX needs a terminal of at least 80 x 25 (this one is " + std::to_string(cols) +
            " x " + std::to_string(rows) + ")",
        "Make it larger, or press Ctrl-C to end ZORBIX."};
    // Wrapped at blanks, so that the whole of it shows on a narrow terminal too.
    const auto width = static_cast<size_t>(std::max(cols, 1));
    const auto height = static_cast<size_t>(std::max(rows, 0));
    std::vector<std::string> shown; // not `lines`: terminfo has a macro of that name
    for (const std::string& paragraph : paragraphs)
        for (std::string& line : WordWrap(paragraph, width, height - shown.size()))
            shown.push_back(std::move(line));
    return shown;
}

struct NcursesTerminal::Impl {
    SCREEN* term = nullptr;
    FILE* out = stdout;
    FILE* in = stdin;
    bool active = false;
    bool utf8 = true; // the locale's character set is Unicode
    KeyDecoder decoder;
    int bells_seen = 0;
    std::unique_ptr<Painter> painter; // everything drawn; ncurses sets up and reads keys
    int shift_up_code = 0, shift_down_code = 0; // ExtendedKeyCode of kUP and kDN
    int ctrl_left_code = 0, ctrl_right_code = 0; // of kLFT5 and kRIT5

    TermKey TermKeyOfCode(int code) const
    {
        if (code == shift_up_code)
            return TermKey::ShiftUp;
        if (code == shift_down_code)
            return TermKey::ShiftDown;
        if (code == ctrl_left_code)
            return TermKey::CtrlLeft;
        if (code == ctrl_right_code)
            return TermKey::CtrlRight;
        return TermKeyOf(code);
    }

    bool mouse_wanted = true;
    bool mouse_sgr = false; // the terminal's own mouse key is the SGR report's start
    DoubleClicks clicks;
    struct sigaction old_actions[4];

    void Start()
    {
        if (const std::string problem = TerminalTypeProblem(fileno(out)); !problem.empty())
            throw TerminalError(problem);
        term = newterm(nullptr, out, in);
        if (term == nullptr)
            throw TerminalError("cannot set up the terminal (is TERM set?)");
        set_term(term);
        active = true;
        raw();
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        keypad(stdscr, TRUE);
        meta(stdscr, TRUE);
        nodelay(stdscr, TRUE);
        leaveok(stdscr, FALSE);
        // The capabilities are read once curses knows the terminal and its size.
        const TermCaps caps = ReadTermCaps(out, utf8);
        painter = std::make_unique<Painter>(out, caps);
        mouse_sgr = caps.kmous == "\033[<";
        if (mouse_wanted && !caps.kmous.empty()) // the reports come to the decoder as bytes
            keyok(KEY_MOUSE, FALSE);
        painter->Mouse(mouse_wanted);
        if (has_colors())
            start_color();
        shift_up_code = ExtendedKeyCode("kUP");
        shift_down_code = ExtendedKeyCode("kDN");
        ctrl_left_code = ExtendedKeyCode("kLFT5");
        ctrl_right_code = ExtendedKeyCode("kRIT5");
        // ncurses sends its set-up (the alternate screen, the keypad) with its first refresh;
        // the cells are ours from then on.
        refresh();
    }

    void Stop()
    {
        if (!active)
            return;
        if (painter)
            painter->Leave();
        curs_set(1);
        endwin();
        active = false;
    }

    bool TooSmall() const { return LINES < kScreenRows || COLS < kScreenCols; }

    void ShowTooSmall()
    {
        painter->Notice(); // the notice takes the screen: all of it again after
        clearok(curscr, TRUE);
        erase();
        int row = 0;
        for (const std::string& line : TooSmallNotice(COLS, LINES))
            mvaddnstr(row++, 0, line.c_str(), COLS);
        refresh();
    }

    void Present(const Screen& screen)
    {
        if (TooSmall()) {
            ShowTooSmall();
            return;
        }
        painter->Paint(screen);
        if (screen.bells > bells_seen)
            beep();
        bells_seen = screen.bells;
    }
};

NcursesTerminal::NcursesTerminal(bool mouse) : NcursesTerminal(stdin, stdout, mouse) {}

NcursesTerminal::NcursesTerminal(FILE* in, FILE* out, bool mouse) : impl_(std::make_unique<Impl>())
{
    impl_->in = in;
    impl_->out = out;
    impl_->mouse_wanted = mouse;
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    impl_->utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    impl_->decoder.UseUtf8(impl_->utf8);
    if (!isatty(fileno(in)) || !isatty(fileno(out)))
        throw TerminalError("standard input and output must be a terminal");
    set_escdelay(25);
    if (pipe(g_wake_pipe) != 0)
        throw TerminalError(std::string("cannot make a pipe: ") + std::strerror(errno));
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 4; ++i)
        sigaction(kSignals[i], &action, &impl_->old_actions[i]);
    impl_->Start();
}

NcursesTerminal::~NcursesTerminal()
{
    Restore();
    if (impl_->term != nullptr)
        delscreen(impl_->term);
    for (int i = 0; i < 4; ++i)
        sigaction(kSignals[i], &impl_->old_actions[i], nullptr);
    for (int& fd : g_wake_pipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

void NcursesTerminal::Restore() { impl_->Stop(); }

void NcursesTerminal::Present(const Screen& screen) { impl_->Present(screen); }

void NcursesTerminal::Suspend() { impl_->Stop(); }

void NcursesTerminal::SendToClipboard(const std::string& text)
{
    if (impl_->active && impl_->painter)
        impl_->painter->Copy(text);
}

void NcursesTerminal::Resume()
{
    if (impl_->active)
        return;
    impl_->active = true;
    reset_prog_mode();
    impl_->painter->Mouse(impl_->mouse_wanted);
    clearok(curscr, TRUE);
    refresh();
    impl_->painter->Resize(COLS, LINES);
    impl_->painter->Invalidate();
}

Key NcursesTerminal::Read(const Screen& screen) { return Wait(screen, -1, false)->key; }

std::optional<Key> NcursesTerminal::ReadWithin(const Screen& screen, int milliseconds)
{
    const auto input = Wait(screen, std::max(milliseconds, 0), false);
    if (!input)
        return std::nullopt;
    return input->key;
}

Input NcursesTerminal::ReadInput(const Screen& screen) { return *Wait(screen, -1, true); }

std::optional<Input> NcursesTerminal::ReadInputWithin(const Screen& screen, int milliseconds)
{
    return Wait(screen, std::max(milliseconds, 0), true);
}

std::optional<Input> NcursesTerminal::Wait(const Screen& screen, int milliseconds, bool take_mouse)
{
    Impl& d = *impl_;
    bool shown = false;
    int empty_reads = 0; // getch found nothing though poll said input was ready
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (g_signal != 0)
            throw TerminalSignal(g_signal);
        if (auto decoded = d.decoder.NextInput()) {
            if (d.TooSmall())
                continue; // keys typed over the notice are dropped
            std::optional<Input> input = ForReader(*decoded);
            if (!input)
                continue;
            if (!input->is_mouse)
                return *input;
            if (!take_mouse)
                continue; // the mouse means nothing to this reader
            d.clicks.Mark(input->mouse, DoubleClicks::Clock::now());
            return *input;
        }
        if (!shown) {
            d.Present(screen);
            shown = true;
        }
        const int code = getch();
        if (code == ERR) {
            const KeyDecoder::Held held = d.decoder.Holding();
            if (held == KeyDecoder::Held::Esc) {
                // The library read on after the Esc for its escape delay and found nothing.
                d.decoder.Pause();
                continue;
            }
            pollfd fds[2] = {{fileno(d.in), POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}};
            int timeout = -1; // no timed wait: block until a key or a signal
            if (milliseconds >= 0) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    until - std::chrono::steady_clock::now());
                if (left.count() <= 0)
                    return std::nullopt;
                timeout = static_cast<int>(left.count()) + 1;
            }
            // A sequence cut short waits a while for its rest (a slow link), not for ever.
            const bool for_rest =
                held == KeyDecoder::Held::Sequence && (timeout < 0 || timeout > kSequenceRestMs);
            if (for_rest)
                timeout = kSequenceRestMs;
            const int n = poll(fds, 2, timeout);
            if (n == 0 && for_rest) {
                d.decoder.Pause();
                continue;
            }
            if (n < 0 && errno != EINTR)
                throw TerminalError(std::string("cannot read the keyboard: ") +
                                    std::strerror(errno));
            if (fds[1].revents & POLLIN) {
                char buf[16];
                [[maybe_unused]] ssize_t r = read(g_wake_pipe[0], buf, sizeof buf);
            }
            if (g_signal != 0)
                continue;
            // The terminal went away: a hang-up, even when it comes with input ready, since
            // reading then gives an error or end-of-file for ever.
            if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
                throw TerminalSignal(SIGHUP);
            if (fds[0].revents & POLLIN) {
                if (++empty_reads >= 2) // ready, yet nothing to read: end-of-file
                    throw TerminalSignal(SIGHUP);
            }
            continue;
        }
        empty_reads = 0;
        // Ctrl-C is the way out where nothing else helps: at the start-up choice, and while
        // the terminal is too small to show the program (an 80 x 24 one that cannot grow).
        if (code == kCtrlC.code && (CtrlCEndsNow() || d.TooSmall()))
            throw TerminalSignal(SIGINT);
        if (code == KEY_RESIZE) {
            // ncurses would show its own (resized) window at the next read; the cells are ours.
            untouchwin(stdscr);
            d.painter->Resize(COLS, LINES);
            d.painter->Invalidate();
            shown = false;           // show again at the new size
            continue;
        }
        if (code == KEY_MOUSE) { // should the terminal library still match the report's start
            d.decoder.MousePrefix(d.mouse_sgr);
            continue;
        }
        if (code >= KEY_MIN) {
            d.decoder.Term(d.TermKeyOfCode(code));
            continue;
        }
        d.decoder.Byte(static_cast<uint8_t>(code));
    }
}

} // namespace zorbix
