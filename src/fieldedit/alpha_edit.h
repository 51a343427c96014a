// The alphanumeric field editor: one line of text under an edit format.
#pragma once

#include <string>

#include "fieldedit/edit_format.h"
#include "fieldedit/field_frame.h"
#include "video/console.h"

namespace zorbix {

// Edits `value` (raw, without literals) at the cursor under `format`. Returns the
// characters at the input positions, trimmed; `value` is left holding the display string
// and `Exk` tells which exit key ended it (on Esc the starting value is returned).
// caseMode 1 upper-cases typed letters, 2 lower-cases them.
std::string AlphaEdit(Console& console, const FieldLook& look, std::string& value,
                      const std::string& format, int caseMode, int& Exk, const ExitKeys& exits);

} // namespace zorbix
