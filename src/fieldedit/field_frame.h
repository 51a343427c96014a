// What the two field editors share: the field on the screen while it is edited, and the
// help box of F1.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "ui/box.h"
#include "video/console.h"

namespace zorbix {

// How a field is edited: shown in `colors`, left in reverse; with `save_under` the cells
// under it come back once it is left.
struct FieldLook {
    Colors colors{};
    bool save_under = false;
};

// The field at the cursor's place when an editor starts.
class FieldFrame {
  public:
    FieldFrame(Console& console, const FieldLook& look, int width);
    // Shows `value`, puts the cursor on `place` (1-based) as a block or a thin line, visible
    // or not, and waits for a key; the cursor is hidden again once it comes.
    Key Read(const std::string& value, int place, bool block_cursor, bool visible);
    // The field as left: `value` in reverse colours, the cursor hidden at the field's start.
    void Leave(const std::string& value);

  private:
    Console& console_;
    FieldLook look_;
    int row_, col_;
    std::optional<SavedRegion> under_; // put back when the frame goes, after Leave
};

// `text` widened to `width` and ended by the mark, so that the box's trimming keeps it
// aligned with the lines under it.
std::string HelpLine(std::string text, size_t width);
// `lines` in the editors' white on red help box until a key; the screen comes back as it was.
void FieldHelpBox(Console& console, std::span<const std::string> lines);

} // namespace zorbix
