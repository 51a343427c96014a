// The command line: the options of the full-screen program and the commands that need no
// terminal, `render` (a picture of a screen file) and `gensub` (its SUB source).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zorbix {

enum class Action { FullScreen, Help, Version, Render, GenSub, UsageError };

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

struct CommandLine {
    Action action = Action::FullScreen;
    FullScreenOptions full_screen;
    RenderOptions render;
    GenSubOptions gensub;
    std::string error; // what was wrong, for Action::UsageError
};

// The arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
// Runs any action but FullScreen; returns the exit status: 0 done, 1 a file could not be
// read or written, 2 bad usage.
int RunCommand(const CommandLine& command, std::ostream& out, std::ostream& err);

} // namespace zorbix
