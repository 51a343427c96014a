// The alphanumeric field editor: one line of text under an edit format.
#pragma once

#include <string>

#include "fieldedit/edit_format.h"
#include "fieldedit/field_frame.h"
#include "video/console.h"

namespace zorbix {

// What typed letters become.
enum class CaseMode { AsTyped = 0, Upper = 1, Lower = 2 };

// Edits `value` (raw, without literals) at the cursor under `format`. The entry's text is the
// characters at the input positions, trimmed (on Esc the starting value's).
FieldEntry AlphaEdit(Console& console, const FieldLook& look, const std::string& value,
                     const std::string& format, CaseMode case_mode, const ExitKeys& exits);

} // namespace zorbix
