// The dialog that asks for two texts in one box, as find and replace does.
#pragma once

#include <array>
#include <string>

#include "video/console.h"

namespace zorbix {

// Shows dg lines 1 and 2 above the two fields and lines 3 and 4 below them, edits
// firstText, then secondText (a length of 0 leaves a field out), each as typed and trimmed;
// Esc puts a field back to its starting value and moves on. The screen is restored. Lines
// or fields wider than 72 characters would not fit: the dialog does nothing then.
void TwoFieldDialog(Console& console, const std::array<std::string, 21>& dg, std::string& firstText,
                    int firstLength, std::string& secondText, int secondLength);

} // namespace zorbix
