// Pictures of a design for use outside the program: UTF-8 text, ANSI art with its SAUCE
// record and a standalone HTML page (the PNG is in png_picture.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/or_reason.h"
#include "formats/screen_file.h"

namespace zorbix {

// A field's placeholder on the design: `width` cells of row `row` from column `col`.
struct FieldRun {
    int row = 0, col = 0, width = 0;
    std::string name; // the Field Name, stripped (CP437 bytes)
};

// The placeholders of the fields of the program database `database_name` (record 26 of a
// screen file), read from the folder `folder`, in row and column order. The name must be a
// bare name ending in ".FLD" of an existing regular file there; otherwise the reason says
// why there are no runs.
OrReason<std::vector<FieldRun>> LoadFieldRuns(const std::string& folder,
                                              const std::string& database_name);

// Design lines 1-25 through the CP437 table, trailing blanks removed, LF after each.
std::string TextPicture(const ScreenFileText& screen);
// Whether the ANSI art shows `code` as a blank: the bytes a viewer or terminal acts on
// instead of showing (NUL, 7-15 from the bell to SI, 26 its end of file, 27 ESC). The other
// control codes and 127 are the PC's glyphs there, as in the design.
bool AnsiBlanks(uint8_t code);
// The characters of ANSI art: the PC's bytes, as art viewers read them with the PC font
// that the SAUCE record names, or UTF-8 for a terminal (the record names no font).
enum class AnsiCharacters { Pc, Utf8 };
// The design in white on blue with CR LF line ends, then EOF (26) and a SAUCE record
// for 80 x 25 characters; what AnsiBlanks names is a blank. `title` goes into the record
// (cut to 35), `date` is CCYYMMDD.
std::string AnsiPicture(const ScreenFileText& screen, const std::string& title,
                        const std::string& date, AnsiCharacters characters = AnsiCharacters::Pc);
// One UTF-8 page: the 80 x 25 grid in white (#AAAAAA) on blue (#0000AA); with `fields`,
// each run carries its field's name in a title attribute and a legend lists them.
std::string HtmlPicture(const ScreenFileText& screen, const std::string& title,
                        const std::vector<FieldRun>* fields);
} // namespace zorbix
