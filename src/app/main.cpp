// zorbix: the screen designer. main owns the terminal and the program state, and is the
// only place that ends the program with a message.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "app/start_up.h"
#include "editor/program.h"
#include "video/console.h"
#include "video/ncurses_terminal.h"

namespace {

// `--no-mouse` or ZORBIX_MOUSE=0 leave the mouse to the terminal.
bool MouseWanted(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--no-mouse") == 0)
            return false;
    const char* env = std::getenv("ZORBIX_MOUSE");
    return env == nullptr || std::strcmp(env, "0") != 0;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace zorbix;
    try {
        NcursesTerminal terminal(MouseWanted(argc, argv));
        Screen screen;
        Console console(screen, terminal);
        Program program(console);
        try {
            return RunProgram(program);
        } catch (const Fatal& fatal) {
            terminal.Restore();
            std::fprintf(stderr, "%s\n", fatal.what());
            return 1;
        } catch (const TerminalSignal& signal) {
            terminal.Restore();
            return 128 + signal.signo;
        } catch (const std::exception& error) {
            terminal.Restore();
            std::fprintf(stderr, "zorbix: internal error: %s\n", error.what());
            return 70;
        }
    } catch (const TerminalError& error) {
        std::fprintf(stderr, "zorbix: %s\n", error.what());
        return 1;
    }
}
