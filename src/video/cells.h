// Direct cell writers: no cursor, no current colour, no bound checks beyond memory safety.
#pragma once

#include <cstdint>
#include <string>

#include "video/screen.h"

namespace zorbix {

// (bg * 16 + (fg AND 16) * 8 + (fg AND 15)) mod 256: fg 16-31 blink, bg 8-15 set bit 7.
constexpr uint8_t Attribute(int fg, int bg)
{
    return static_cast<uint8_t>((bg * 16 + (fg & 16) * 8 + (fg & 15)) & 0xFF);
}

void pnc(Screen& screen, const std::string& text, int row, int col, int fg, int bg);
void SaveRegion(const Screen& screen, int row1, int col1, int row2, int col2, std::string& buffer);
void RestoreRegion(Screen& screen, int row, int col, const std::string& buffer);
void FillRegion(Screen& screen, int row1, int col1, int row2, int col2, int ch, int mode, int fg,
                int bg);
void DrawFrame(Screen& screen, int row1, int col1, int row2, int col2, int style, int blank);

} // namespace zorbix
