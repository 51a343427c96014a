// The numeric field editor: calculator-style entry of a number with a fixed point.
#pragma once

#include <string>

#include "fieldedit/edit_format.h"
#include "fieldedit/field_frame.h"
#include "video/console.h"

namespace zorbix {

// Edits the number in `value` at the cursor under `format` (digits or "#" and one ".").
// Returns the number as text ("5.37", ".00", "-.05"), also left in `value`; `Exk` tells
// which exit key ended it. Esc first puts back the aligned starting value. F10 is not an
// exit here.
std::string NumericEdit(Console& console, const FieldLook& look, std::string& value,
                        const std::string& format, int& Exk, const ExitKeys& exits);

} // namespace zorbix
