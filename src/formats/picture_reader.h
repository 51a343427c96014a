// Design lines read back from a picture of them: the UTF-8 text that `render --to text`
// writes (or a user edits), and ANSI art as `render --to ansi` and ANSI editors write it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/layout.h"

namespace zorbix {

// Where a picture cannot be read and why; `line` and `column` count from 1, in characters
// of the file as an editor shows it.
struct PictureFault {
    int line = 0, column = 0;
    std::string text;
};

struct PictureRead {
    DesignLines lines;                 // 1-25, 80 bytes each; missing ones blank
    std::vector<std::string> notes;    // what was read but not kept (colours, a wider picture)
    std::optional<PictureFault> fault; // set: nothing may be written
};

// How a picture's characters are read: as the PC's bytes, as UTF-8, or as the file says
// (see EncodingOf); with `approximate`, a character the PC lacks becomes its look-alike
// (LookAlikeCp437) and a note counts them, else it is a fault.
enum class PictureEncoding { Guess, Pc, Utf8 };
struct PictureReading {
    PictureEncoding encoding = PictureEncoding::Guess;
    bool approximate = false;
};

// At most 25 lines (LF or CR LF ends) of at most 80 characters, each a character of the PC
// set as the text picture shows it (or its PC byte); the blank lines past the 25th hold
// nothing and are let through.
PictureRead ReadTextPicture(const std::string& text, const PictureReading& how);
PictureRead ReadTextPicture(const std::string& text);
// CP437 bytes or UTF-8 with SGR (colours, bold and blinking, dropped), cursor moves and
// addressing, CR and LF, tabs, save and restore of the cursor, erases, the escape strings
// that show nothing (OSC, DCS, APC, PM, SOS: skipped whole) and the SAUCE record (its
// width, else 80; its PC font or letter spacing says the PC's bytes).
PictureRead ReadAnsiPicture(const std::string& bytes, const PictureReading& how);
PictureRead ReadAnsiPicture(const std::string& bytes);

} // namespace zorbix
