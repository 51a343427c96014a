// The dialog that asks for two texts in one box, as find and replace does.
#pragma once

#include <array>
#include <string>

#include "video/console.h"

namespace zorbix {

struct TwoTexts {
    std::string first, second;
};

// Shows lines 1 and 2 above the two fields and lines 3 and 4 below them, edits the first
// text, then the second (a length of 0 leaves a field out), each as typed and trimmed; Esc
// puts a field back to its starting value and moves on. The screen is restored. Lines or
// fields wider than 72 characters would not fit: the dialog then shows nothing and gives
// the texts back as they came.
TwoTexts TwoFieldDialog(Console& console, const std::array<std::string, 4>& lines,
                        const TwoTexts& texts, int firstLength, int secondLength);

} // namespace zorbix
