// Arbitrary bytes as a text picture and as ANSI art: the readers must give 25 lines of 80
// bytes or a fault with its place, and what they read must come back unchanged through the
// picture that render writes of it. The check of the lines must keep to the design.
#include <cstddef>
#include <cstdint>
#include <string>

#include "export/picture.h"
#include "formats/picture_reader.h"
#include "formats/screen_check.h"

namespace {

void Require(bool ok)
{
    if (!ok)
        __builtin_trap();
}

void RequireDesign(const zorbix::PictureRead& read)
{
    using namespace zorbix;
    Require(read.lines[0].empty());
    for (int row = 1; row <= kDesignRows; ++row)
        Require(read.lines[static_cast<size_t>(row)].size() == kDesignCols);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorbix;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const PictureRead text = ReadTextPicture(bytes);
    if (text.fault) {
        Require(text.fault->line >= 1 && text.fault->column >= 1 && !text.fault->text.empty());
    } else {
        RequireDesign(text);
        const ScreenFileText screen{text.lines, "F.FLD"};
        Require(ReadTextPicture(TextPicture(screen)).lines == text.lines);
    }

    const PictureRead ansi = ReadAnsiPicture(bytes);
    Require(!ansi.fault);
    RequireDesign(ansi);
    const ScreenFileText screen{ansi.lines, "F.FLD"};
    const PictureRead again = ReadAnsiPicture(AnsiPicture(screen, "T", "20260101"));
    Require(again.lines == ansi.lines && again.notes.empty());

    std::vector<NumberedRecord> fields;
    for (size_t i = 0; i + 4 <= size && fields.size() < 8; i += 4) {
        FieldRecord record;
        record.Set(kStatus, "U");
        record.Set(kFieldFormat, std::string(data[i] % 90, '#'));
        record.SetPosition(data[i + 1] % 30, data[i + 2] % 90);
        fields.push_back({static_cast<int>(i / 4 + 1), record});
    }
    for (const Finding& f : CheckDesign(ansi.lines, fields).problems)
        Require(!f.text.empty() && f.row >= 0 && f.row < 30 && f.col >= 0 && f.col < 90);
    return 0;
}
