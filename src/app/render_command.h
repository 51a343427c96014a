// `zorbix render`: a picture of a screen file in one of the formats of a table.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "export/picture.h"

namespace zorbix {

struct RenderOptions;

// What a writer gets: the design and what the pictures may name.
struct RenderSource {
    const ScreenFileText& screen;
    std::string title;                   // the screen file's name
    std::string date;                    // its modification day, CCYYMMDD
    const std::vector<FieldRun>* fields; // with --fields, else nullptr
    bool utf8;                           // --utf8
};

// One picture format: adding a format is adding a row.
struct RenderFormat {
    std::string_view name;      // --to NAME
    std::string_view extension; // of the output beside the screen file
    bool to_standard_output;    // may be written with -o -
    bool takes_fields;          // --fields names the placeholders' fields in it
    bool takes_utf8;            // --utf8 writes its characters in UTF-8
    std::string (*write)(const RenderSource& source);
};

// The row for `name`; nullptr when there is none.
const RenderFormat* FindRenderFormat(std::string_view name);
// "text, ansi, html or png": the names of the rows, for messages.
std::string RenderFormatNames(std::string_view last_joint);
// Why `format` cannot be written as the options ask; "" when it can.
std::string RenderUsageFault(const RenderFormat& format, const RenderOptions& options);

int Render(const RenderOptions& options, std::ostream& out, std::ostream& err);

} // namespace zorbix
