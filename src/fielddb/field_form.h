// The field-definition form: one field record as a labelled, framed window.
#pragma once

#include "formats/field_record.h"
#include "video/screen.h"

namespace zorbix {

// Draws `record` over rows 7-20, columns 5-74. Only draws: no key is read and what the form
// covers is neither saved nor restored.
void ShowFieldForm(Screen& screen, const FieldRecord& record);

} // namespace zorbix
