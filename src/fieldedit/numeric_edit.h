// The numeric field editor: calculator-style entry of a number with a fixed point.
#pragma once

#include <string>

#include "fieldedit/edit_format.h"
#include "fieldedit/field_frame.h"
#include "video/console.h"

namespace zorbix {

// Edits the number in `value` at the cursor under `format` (digits or "#" and one "."). The
// entry's text is the number ("5.37", ".00", "-.05"). Esc first puts back the aligned
// starting value. F10 is not an exit here.
FieldEntry NumericEdit(Console& console, const FieldLook& look, const std::string& value,
                       const std::string& format, const ExitKeys& exits);

} // namespace zorbix
