/*
 * Settles how a picture's bytes are to be read and turns its characters into PC codes. A
 * PcCharacters object maps one character at a time and keeps a running count of substitutes, so
 * its Note is complete only after the last call of Of.
 */
#include "formats/picture_chars.h"

#include "formats/cp437.h"
#include "formats/narrow_glyph.h"
#include "formats/text.h"

namespace zorbix {

bool HoldsUtf8(std::string_view bytes)
{
    // Stays false for ASCII alone, so EncodingOf then settles on the PC's bytes.
    bool wide = false;
    for (size_t at = 0; at < bytes.size();) {
        const std::optional<Utf8Char> ch = DecodeUtf8(bytes, at);
        if (!ch)
            return false;
        wide = wide || ch->length > 1;
        at += ch->length;
    }
    return wide;
}

PictureEncoding EncodingOf(PictureEncoding asked, std::string_view bytes)
{
    if (asked != PictureEncoding::Guess)
        return asked;
    return HoldsUtf8(bytes) ? PictureEncoding::Utf8 : PictureEncoding::Pc;
}

std::string CodePointName(char32_t cp)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex;
    // Starts at the highest digit needed, but at least the fourth: 0xE9 gives "00E9", 0x1F600
    // starts at shift 16 and gives five digits.
    for (int shift = cp > 0xFFFFF ? 20 : cp > 0xFFFF ? 16 : 12; shift >= 0; shift -= 4)
        hex += kHex[(cp >> shift) & 15];
    return "U+" + hex;
}

PcCode PcCharacters::Of(char32_t cp)
{
    // An exact match comes first and is never counted as a look-alike.
    if (const std::optional<uint8_t> code = GlyphToCp437(cp))
        return {code, ""};
    if (!approximate_)
        return {std::nullopt,
                "\"" + EncodeUtf8(cp) + "\" (" + CodePointName(cp) + ") has no PC character"};
    ++look_alikes_;
    return {LookAlikeCp437(cp), ""};
}

std::string PcCharacters::Note() const
{
    if (look_alikes_ == 0)
        return "";
    if (look_alikes_ == 1)
        return "1 character that has no PC character became a look-alike";
    return std::to_string(look_alikes_) + " characters that have no PC character became "
                                          "look-alikes";
}

} // namespace zorbix
