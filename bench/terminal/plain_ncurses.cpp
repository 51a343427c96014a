// For comparison: the same program drawing the same screens through plain ncurses, as a
// straightforward ncurses program would: every cell handed to ncurses at each key, a colour
// pair per colour combination, the cursor shown or hidden, refresh.
//   zorbix_plain_ncurses   (in a folder with the sample database)
#include <clocale>
#include <map>
#include <utility>

// Must come before the curses header, which declares cchar_t, setcchar and mvadd_wch only when
// wide characters are asked for.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "app/start_up.h"
#include "editor/program.h"
#include "formats/cp437.h"
#include "video/console.h"
#include "video/key_decoder.h"

using namespace zorbix;

namespace {

// Indexed by the three colour bits of a screen attribute, where 1 is blue and 4 is red; curses
// numbers these two the other way round.
constexpr short kAnsi[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                            COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

class PlainTerminal : public Keyboard {
  public:
    PlainTerminal()
    {
        // Before initscr, since ncurses takes the character encoding from the locale in force.
        std::setlocale(LC_ALL, "");
        set_escdelay(25);
        initscr();
        start_color();
        // Raw mode delivers keys such as Ctrl-C as bytes instead of signals, nonl keeps Enter a
        // carriage return, and keypad turns escape sequences into KEY_ codes.
        raw();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
    }
    ~PlainTerminal() override { endwin(); }

    Key Read(const Screen& screen) override
    {
        for (int row = 1; row <= kScreenRows; ++row) {
            for (int col = 1; col <= kScreenCols; ++col) {
                const Cell cell = screen.At(row, col);
                // Bit 3 of the attribute becomes bold, bits 4 to 6 the background. For 0x1E the
                // foreground is 14, so bold yellow, on blue.
                const int fg = cell.attr & 15;
                wchar_t wch[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
                cchar_t cc;
                setcchar(&cc, wch, fg >= 8 ? A_BOLD : A_NORMAL,
                         Pair(kAnsi[fg & 7], kAnsi[(cell.attr >> 4) & 7]), nullptr);
                mvadd_wch(row - 1, col - 1, &cc);
            }
        }
        // After the cells, because writing them moves the cursor. Screen positions count from 1,
        // curses ones from 0.
        move(screen.cursor.row - 1, screen.cursor.col - 1);
        curs_set(screen.cursor.visible ? 1 : 0);
        refresh();
        for (;;) {
            // Ask the decoder before getch blocks: it may already hold a finished key.
            if (auto key = decoder_.Next())
                return *key;
            const int code = getch();
            // A blocking getch that fails is taken as a lost terminal; main then ends with 128 +
            // SIGHUP, which is 129.
            if (code == ERR)
                throw TerminalSignal(SIGHUP);
            if (code >= KEY_MIN)
                decoder_.Term(TermKeyOf(code));
            else
                decoder_.Byte(static_cast<uint8_t>(code));
            if (decoder_.Holding() == KeyDecoder::Held::Esc)
                decoder_.Pause(); // the library waited its escape delay after it
        }
    }

  private:
    short Pair(short fg, short bg)
    {
        // Numbers start at 1, as pair 0 is the terminal's default colours. Eight colours each way
        // give at most 64 pairs.
        auto [it, added] = pairs_.try_emplace({fg, bg}, static_cast<short>(pairs_.size() + 1));
        if (added)
            init_pair(it->second, fg, bg);
        return it->second;
    }
    static TermKey TermKeyOf(int code)
    {
        // Relies on F1 to F10 being consecutive in TermKey.
        if (code >= KEY_F(1) && code <= KEY_F(10))
            return static_cast<TermKey>(static_cast<int>(TermKey::F1) + (code - KEY_F(1)));
        const std::pair<int, TermKey> keys[] = {
            {KEY_HOME, TermKey::Home},   {KEY_UP, TermKey::Up},     {KEY_PPAGE, TermKey::PgUp},
            {KEY_LEFT, TermKey::Left},   {KEY_RIGHT, TermKey::Right}, {KEY_END, TermKey::End},
            {KEY_DOWN, TermKey::Down},   {KEY_NPAGE, TermKey::PgDn}, {KEY_IC, TermKey::Ins},
            {KEY_DC, TermKey::Del},      {KEY_ENTER, TermKey::Enter},
            {KEY_BACKSPACE, TermKey::Backspace}};
        for (const auto& [c, k] : keys)
            if (c == code)
                return k;
        return TermKey::Other;
    }
    std::map<std::pair<short, short>, short> pairs_;
    KeyDecoder decoder_;
};

} // namespace

int main()
{
    // Declared first, so endwin runs after the program and its console are gone.
    PlainTerminal terminal;
    Screen screen;
    Console console(screen, terminal);
    Program program(console);
    try {
        return RunProgram(program);
    } catch (const TerminalSignal& signal) {
        return 128 + signal.signo;
    }
}
