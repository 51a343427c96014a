// The title screen, the three information pages and the two notices.
#pragma once

#include "video/console.h"

namespace zorbix {

// Draws the title screen and returns at once; reads no key.
void TitleBox(Screen& screen);
// The same, after setting the console colour to white on blue.
void TitleBox(Console& console);
// The edit-format page, the program page and the credits page, each until a key.
void FormatsInformation(Console& console);
// "no data file" notice, until a key; the screen comes back as it was.
void NoDataFileNotice(Console& console);
// "There are no Records" notice, until a key; the screen comes back as it was.
void EmptyDatabaseNotice(Console& console);

} // namespace zorbix
