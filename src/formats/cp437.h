// The one place where screen bytes meet Unicode: the PC character set (code page 437) as
// the PC shows it, and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorbix {

char32_t Cp437ToUnicode(uint8_t code);
// The CP437 code of a typed character; none for control glyphs and characters CP437 lacks.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);
std::string Cp437ToUtf8(uint8_t code);

} // namespace zorbix
