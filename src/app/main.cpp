// zorbix: the screen designer. main owns the terminal and the program state, and is the
// only place that ends the program with a message.
#include <cstdio>
#include <exception>
#include <iostream>

#include "app/cli.h"
#include "app/mouse_choice.h"
#include "app/start_up.h"
#include "editor/program.h"
#include "platform/ascii.h"
#include "platform/state_folder.h"
#include "video/console.h"
#include "video/ncurses_terminal.h"

int main(int argc, char** argv)
{
    using namespace zorbix;
    const CommandLine command = ParseCommandLine({argv + 1, argv + argc});
    if (command.action != Action::FullScreen)
        return RunCommand(command, std::cout, std::cerr); // no terminal needed
    try {
        NcursesTerminal terminal(MouseWanted(MouseSettingsOf(command.full_screen.mouse)));
        Screen screen;
        Console console(screen, terminal);
        Program program(console);
        program.changes.recovery.folder = StateFolderPath(); // unsaved work is kept there
        try {
            return RunProgram(program);
        } catch (const Fatal& fatal) {
            terminal.Restore();
            std::fprintf(stderr, "%s\n", TerminalSafe(fatal.what()).c_str());
            return 1;
        } catch (const TerminalSignal& signal) {
            terminal.Restore();
            return 128 + signal.signo;
        } catch (const std::exception& error) {
            terminal.Restore();
            std::fprintf(stderr, "zorbix: internal error: %s\n",
                         TerminalSafe(error.what()).c_str());
            return 70;
        }
    } catch (const TerminalError& error) {
        std::fprintf(stderr, "zorbix: %s\n", TerminalSafe(error.what()).c_str());
        return 1;
    }
}
