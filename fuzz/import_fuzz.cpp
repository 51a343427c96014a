// Arbitrary bytes as a text picture and as ANSI art, read in each encoding, with and without
// look-alikes (the first byte chooses): the readers must give 25 lines of 80 bytes or a
// fault with its place, and what they read must come back unchanged through the pictures
// that render writes of it. The import itself writes nothing for a refused picture and a
// screen file of those lines for an accepted one. The check of the lines must keep to the
// design.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/cli.h"
#include "app/import_command.h"
#include "export/picture.h"
#include "formats/picture_reader.h"
#include "formats/screen_check.h"
#include "fuzz_dir.h"

namespace {

using namespace zorbix;

void Require(bool ok)
{
    if (!ok)
        __builtin_trap();
}

void RequireDesign(const PictureRead& read)
{
    Require(read.lines[0].empty());
    for (int row = 1; row <= kDesignRows; ++row)
        Require(read.lines[static_cast<size_t>(row)].size() == kDesignCols);
}

void RequireFault(const PictureRead& read)
{
    Require(read.fault->line >= 1 && read.fault->column >= 1 && !read.fault->text.empty());
}

// The lines as ANSI art shows them: the bytes a terminal acts on are blanks there.
DesignLines AsAnsiShowsThem(DesignLines lines)
{
    for (std::string& line : lines)
        for (char& ch : line)
            if (AnsiBlanks(static_cast<uint8_t>(ch)))
                ch = ' ';
    return lines;
}

// `zorbix import` of `bytes` as NAME: status 1 and no screen file for what the reader
// refuses, else the screen file of the lines it read.
void RequireImport(const std::string& name, const std::string& bytes, const PictureReading& how,
                   const PictureRead& read)
{
    std::filesystem::remove("P.SCR");
    fuzz::Write(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ImportOptions options;
    options.input = name;
    options.output = "P.SCR";
    options.database = "F.FLD";
    options.reading = how;
    std::ostringstream err;
    const int status = ImportCommand(options, err);
    if (read.fault) {
        Require(status == 1 && !std::filesystem::exists("P.SCR"));
        return;
    }
    Require(status == 0);
    std::string design;
    for (int row = 1; row <= kDesignRows; ++row)
        design += read.lines[static_cast<size_t>(row)];
    std::ifstream file("P.SCR", std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(file), {}};
    Require(written.size() == 2080 && written.substr(0, 2000) == design);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::InFuzzDir();
    const uint8_t choice = size > 0 ? data[0] : 0;
    const PictureEncoding encodings[] = {PictureEncoding::Guess, PictureEncoding::Pc,
                                         PictureEncoding::Utf8};
    const PictureReading how{encodings[choice % 3], (choice & 4) != 0};
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const PictureRead text = ReadTextPicture(bytes, how);
    if (text.fault) {
        RequireFault(text);
    } else {
        RequireDesign(text);
        const ScreenFileText screen{text.lines, "F.FLD"};
        Require(ReadTextPicture(TextPicture(screen)).lines == text.lines);
    }

    const PictureRead ansi = ReadAnsiPicture(bytes, how);
    if (ansi.fault) {
        RequireFault(ansi);
    } else {
        RequireDesign(ansi);
        const ScreenFileText screen{ansi.lines, "F.FLD"};
        for (const AnsiCharacters characters : {AnsiCharacters::Pc, AnsiCharacters::Utf8}) {
            const PictureRead again =
                ReadAnsiPicture(AnsiPicture(screen, "T", "20260101", characters));
            Require(again.lines == AsAnsiShowsThem(ansi.lines) && again.notes.empty());
        }
    }
    if (choice % 8 == 0) { // now and then the whole import, files and all
        RequireImport("P.txt", bytes, how, text);
        RequireImport("P.ans", bytes, how, ansi);
    }

    std::vector<NumberedRecord> fields;
    for (size_t i = 0; i + 4 <= size && fields.size() < 8; i += 4) {
        FieldRecord record;
        record.Set(kStatus, "U");
        record.Set(kFieldFormat, std::string(data[i] % 90, '#'));
        record.SetPosition(data[i + 1] % 30, data[i + 2] % 90);
        fields.push_back({static_cast<int>(i / 4 + 1), record});
    }
    if (!ansi.fault)
        for (const Finding& f : CheckDesign(ansi.lines, fields).problems)
            Require(!f.text.empty() && f.row >= 0 && f.row < 30 && f.col >= 0 && f.col < 90);
    return 0;
}
