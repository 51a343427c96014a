// The command line: the options of the full-screen program and the commands that need no
// terminal: `render` (a picture of a screen file), `gensub` (its SUB source), `check` (the
// design against its database) and `import` (a picture back into a screen file).
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/picture_reader.h"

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
    bool utf8 = false; // ANSI art in UTF-8 in place of the PC's bytes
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
    PictureReading reading; // --encoding, --approximate
};

struct Command;

struct CommandLine {
    Action action = Action::FullScreen;
    const Command* command = nullptr; // the row of a command, also when it was misused
    FullScreenOptions full_screen;
    RenderOptions render;
    GenSubOptions gensub;
    CheckOptions check;
    ImportOptions import;
    std::string error; // what was wrong, for Action::UsageError
};

// An option of a command: a flag, or one that takes a value ("--to=html" and "--to html").
// `take` stores it in the line and returns what is wrong with it, "" when nothing is.
struct CommandOption {
    std::string_view name;
    bool takes_value;
    std::string (*take)(CommandLine& line, const std::string& value);
};

// One command that needs no terminal: adding a command is adding a row.
struct Command {
    std::string_view name;     // zorbix NAME ...
    std::string_view synopsis; // what follows the name in the usage
    std::string_view help;     // the usage's lines under the synopsis, each ended by \n
    Action action;
    std::span<const CommandOption> options;
    size_t words;                  // how many words it takes besides its options
    std::string_view words_wanted; // the usage error when they are more or fewer
    // The words left after the options into the line, and what the options ask of each
    // other; returns what is wrong, "" when nothing is.
    std::string (*parse)(CommandLine& line, const std::vector<std::string>& words);
    int (*run)(const CommandLine& line, std::ostream& out, std::ostream& err);
    // What a failure of the command (its usage too) writes on standard output besides the
    // line on standard error; nullptr for nothing.
    void (*report_failure)(const CommandLine& line, const std::string& error, std::ostream& out);
};

// The commands, in the usage's order.
std::span<const Command> Commands();
// The text of --help, made from the rows.
std::string UsageText();

// The arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
// Runs any action but FullScreen; returns the exit status: 0 done, 1 a file could not be
// read or written (or check found problems), 2 bad usage.
int RunCommand(const CommandLine& command, std::ostream& out, std::ostream& err);

} // namespace zorbix
