// A picture of a design as a PNG in the PC's own font, through libansilove, which is opened
// only here: nothing else maps it or the libraries it pulls in.
#pragma once

#include <string>

#include "formats/screen_file.h"

namespace zorbix {

// The screen as a PNG: 720 x 400, the VGA font of 9 x 16 pixels. Throws std::runtime_error,
// whose text names the package to install when the library cannot be loaded.
std::string PngPicture(const ScreenFileText& screen);

} // namespace zorbix
