// The SUB source of a design: a BASIC SUB that redraws it with one pnc call per non-blank
// design line, in the fg and bg colours of the program that calls it.
#pragma once

#include <string>
#include <string_view>

#include "formats/layout.h"

namespace zorbix {

// The whole source file, CR LF after each line, for the SUB `name`. A quote or a control
// code of a line cannot stand inside a BASIC string: each goes in as CHR$(n) joined to the
// literal's pieces, so that the text stays text whatever the design holds.
std::string SubText(const DesignLines& lines, const std::string& name);
// Whether `name` can name a SUB and its file: 1 to 8 letters and digits.
bool IsSubName(std::string_view name);

} // namespace zorbix
