// The least a C++ curses program holds: it links what zorbix links, the C++ runtime as
// zorbix has it, starts curses, draws one box and ends on a key. Its peak RSS is the floor
// that bench-startup weighs the editing sessions' against.
#include <clocale>
#include <string>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

int main()
{
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    const std::string title = "curses baseline";
    box(stdscr, 0, 0);
    mvaddstr(1, 2, title.c_str());
    refresh();
    getch();
    endwin();
    return 0;
}
