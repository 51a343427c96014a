/*
 * Turns a screen file into a picture through a table whose rows pair a format's name, extension
 * and abilities with a writer function. Render finds the row, reads the screen, gathers title,
 * date and field names into one RenderSource, and hands the writer's bytes to WriteOutput. The
 * lookups and usage messages walk the same table, so a new row reaches them too.
 */
#include "app/render_command.h"

#include <ctime>
#include <stdexcept>

#include "app/cli.h"
#include "app/command_support.h"
#include "export/png_picture.h"
#include "platform/ascii.h"
#include "platform/files.h"

namespace zorbix {
namespace {

std::string WriteText(const RenderSource& s) { return TextPicture(s.screen); }
std::string WriteAnsi(const RenderSource& s)
{
    return AnsiPicture(s.screen, s.title, s.date,
                       s.utf8 ? AnsiCharacters::Utf8 : AnsiCharacters::Pc);
}
std::string WriteHtml(const RenderSource& s) { return HtmlPicture(s.screen, s.title, s.fields); }
std::string WritePng(const RenderSource& s) { return PngPicture(s.screen); }

// The three flags are positional: standard output, --fields, --utf8, in that order.
constexpr RenderFormat kRenderFormats[] = {
    {"text", ".txt", true, false, false, WriteText},
    {"ansi", ".ans", true, false, true, WriteAnsi},
    {"html", ".html", true, true, false, WriteHtml},
    {"png", ".png", false, false, false, WritePng},
};

// The day in UTC, so the local time zone does not change it: 0 gives "19700101". A time gmtime_r
// cannot convert gives "".
std::string SauceDate(int64_t seconds)
{
    const auto time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    if (gmtime_r(&time, &utc) == nullptr)
        return "";
    char date[16];
    std::strftime(date, sizeof date, "%Y%m%d", &utc);
    return date;
}

} // namespace

// Matches the exact case; the pointer is into the static table, so it stays valid.
const RenderFormat* FindRenderFormat(std::string_view name)
{
    for (const RenderFormat& format : kRenderFormats)
        if (format.name == name)
            return &format;
    return nullptr;
}

std::string RenderFormatNames(std::string_view last_joint)
{
    std::string names;
    const size_t count = std::size(kRenderFormats);
    for (size_t i = 0; i < count; ++i) {
        // With four rows, i = 1 and 2 put ", " before the name and i = 3 puts last_joint.
        if (i > 0)
            names += i + 1 == count ? std::string(last_joint) : std::string(", ");
        names += kRenderFormats[i].name;
    }
    return names;
}

// Tells the first fault only. Render does not repeat these checks, so they belong before it.
std::string RenderUsageFault(const RenderFormat& format, const RenderOptions& options)
{
    if (!format.to_standard_output && options.output == "-")
        return "a " + AsciiUpper(std::string(format.name)) +
               " is not written to standard output; name a file with -o";
    if (options.fields && !format.takes_fields) {
        std::string with;
        for (const RenderFormat& f : kRenderFormats)
            if (f.takes_fields)
                with += (with.empty() ? "--to " : " or --to ") + std::string(f.name);
        return "--fields goes with " + with;
    }
    // The format is spelled out here, not gathered from the table: a second row with takes_utf8
    // needs this text changed.
    if (options.utf8 && !format.takes_utf8)
        return "--utf8 goes with --to ansi";
    return "";
}

int Render(const RenderOptions& r, std::ostream& out, std::ostream& err)
{
    const RenderFormat* format = FindRenderFormat(r.format);
    if (format == nullptr) // options made by hand, not by the parser
        throw Failure{"no such format " + r.format, 2};
    const ScreenRead read = ReadScreen(r.input);
    const ScreenFileText& screen = read.screen;
    const std::string output = r.output.empty()
                                   ? OutputBeside(r.input, {".SCR"}, std::string(format->extension))
                                   : r.output;
    std::vector<FieldRun> runs;
    // Failing to load the names costs only a note: runs stays empty and the picture is still
    // written.
    if (r.fields) {
        OrReason<std::vector<FieldRun>> loaded =
            LoadFieldRuns(FolderOf(r.input), screen.database_name);
        if (loaded)
            runs = std::move(*loaded.value);
        else
            err << "zorbix: no field names: " << TerminalSafe(loaded.reason) << '\n';
    }
    // Holds a reference to read's screen and a pointer to runs, so both must outlive the write
    // call.
    const RenderSource source{screen, BaseName(r.input), SauceDate(read.modified),
                              r.fields ? &runs : nullptr, r.utf8};
    std::string data;
    // The whole picture is made in memory first; a writer that throws leaves the output untouched.
    try {
        data = format->write(source);
    } catch (const std::runtime_error& e) {
        throw Failure{e.what()};
    }
    WriteOutput(output, r.input, data, out);
    return 0;
}

} // namespace zorbix
