// The command line: the options of the full-screen program and the commands that need no
// terminal: `render` (a picture of a screen file), `gensub` (its SUB source), `check` (the
// design against its database) and `import` (a picture back into a screen file).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zorbix {

enum class Action { FullScreen, Help, Version, Render, GenSub, Check, Import, UsageError };

// Options of the full-screen program.
struct FullScreenOptions {
    bool mouse = true; // --no-mouse leaves the mouse to the terminal
};

struct RenderOptions {
    std::string input;
    std::string format = "text"; // text, ansi, html or png
    std::string output;          // "" beside the input, "-" standard output
    bool fields = false;
};

struct GenSubOptions {
    std::string input, name, title;
};

struct CheckOptions {
    std::string input;
    std::string database; // "" the one record 26 names
    bool json = false;
};

struct ImportOptions {
    std::string input;
    std::string output;   // "" beside the input
    std::string database; // "" record 26 of the screen file replaced
};

struct CommandLine {
    Action action = Action::FullScreen;
    FullScreenOptions full_screen;
    RenderOptions render;
    GenSubOptions gensub;
    CheckOptions check;
    ImportOptions import;
    std::string error; // what was wrong, for Action::UsageError
};

// The arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
// Runs any action but FullScreen; returns the exit status: 0 done, 1 a file could not be
// read or written (or check found problems), 2 bad usage.
int RunCommand(const CommandLine& command, std::ostream& out, std::ostream& err);

} // namespace zorbix
