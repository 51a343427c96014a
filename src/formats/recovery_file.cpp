/*
 * Packs an unsaved design into one byte string and unpacks it again. The order is fixed: a heading
 * line, folder and database each after a 2-byte length, 25 lines of 80 bytes, then, under the
 * second heading only, a 4-byte count and 6 bytes for each position, and last a checksum of all
 * before it. DecodeRecovery walks the same order with one offset, so a change to either side needs
 * the same change in the other.
 */
#include "formats/recovery_file.h"

#include <algorithm>

#include "formats/bytes.h"
#include "formats/field_record.h"
#include "formats/text.h"

namespace zorbix {
namespace {

// Both headings must keep the same length (24 bytes): DecodeRecovery measures with this one
// whichever it finds.
const std::string kMagic = "ZORBIX UNSAVED DESIGN 1\n"; // lines only
const std::string kMagic2 = "ZORBIX UNSAVED DESIGN 2\n"; // lines and the fields' places
constexpr size_t kPositionBytes = 4;

void PutText(std::string& out, const std::string& text)
{
    // The length field has 16 bits, so a longer text is cut to 65,535 bytes and length and content
    // still agree.
    const size_t length = std::min<size_t>(text.size(), 0xFFFF);
    PutLittleEndian(out, length, 2);
    out += text.substr(0, length);
}

// Needs `at` no greater than in.size(), as the unsigned subtraction would wrap otherwise. On
// success `at` stands just past the text, ready for the next read.
std::optional<std::string> GetText(const std::string& in, size_t& at)
{
    if (in.size() - at < 2)
        return std::nullopt;
    const size_t length = LittleEndianAt(in, at, 2);
    at += 2;
    if (in.size() - at < length)
        return std::nullopt;
    std::string text = in.substr(at, length);
    at += length;
    return text;
}

} // namespace

std::string EncodeRecovery(const RecoveredDesign& design)
{
    std::string out = design.with_positions ? kMagic2 : kMagic;
    PutText(out, design.folder);
    PutText(out, design.database);
    for (int row = 1; row <= kDesignRows; ++row)
        out += DesignLineOf(design.lines[static_cast<size_t>(row)]);
    if (design.with_positions) {
        PutLittleEndian(out, design.positions.size(), 4);
        // Record numbers must be 1 or more and differ from each other; they are not tested here,
        // but DecodeRecovery refuses the whole file otherwise.
        for (const RecoveredPosition& position : design.positions) {
            PutLittleEndian(out, static_cast<uint16_t>(position.record), 2);
            std::string bytes = position.bytes.substr(0, kPositionBytes);
            bytes.resize(kPositionBytes, ' ');
            out += bytes;
        }
    }
    // Must come last: the sum covers every byte written so far, the heading included.
    PutLittleEndian(out, Fnv32(out), 4);
    return out;
}

std::optional<RecoveredDesign> DecodeRecovery(const std::string& bytes)
{
    // Guarantees that the checksum can be split off and that the body still holds the heading, so
    // `at` starts within it.
    if (bytes.size() < kMagic.size() + 4)
        return std::nullopt;
    RecoveredDesign design;
    if (bytes.compare(0, kMagic2.size(), kMagic2) == 0)
        design.with_positions = true;
    else if (bytes.compare(0, kMagic.size(), kMagic) != 0)
        return std::nullopt;
    const std::string body = bytes.substr(0, bytes.size() - 4);
    if (LittleEndianAt(bytes, body.size(), 4) != Fnv32(body))
        return std::nullopt;
    size_t at = kMagic.size();
    auto folder = GetText(body, at);
    auto database = folder ? GetText(body, at) : std::nullopt;
    constexpr size_t kLines = static_cast<size_t>(kDesignRows * kDesignCols);
    if (!database || body.size() - at < kLines)
        return std::nullopt;
    design.folder = *folder;
    design.database = *database;
    for (int row = 1; row <= kDesignRows; ++row)
        design.lines[static_cast<size_t>(row)] =
            body.substr(at + static_cast<size_t>((row - 1) * kDesignCols), kDesignCols);
    at += kLines;
    if (!design.with_positions)
        return at == body.size() ? std::optional(design) : std::nullopt;
    if (body.size() - at < 4)
        return std::nullopt;
    const size_t count = LittleEndianAt(body, at, 4);
    at += 4;
    // The rest must be exactly `count` entries of 6 bytes: 18 bytes go with a count of 3 and no
    // other. Dividing the size, rather than multiplying a count read from the file, cannot
    // overflow.
    if ((body.size() - at) % (2 + kPositionBytes) != 0 ||
        (body.size() - at) / (2 + kPositionBytes) != count)
        return std::nullopt;
    std::vector<int16_t> seen;
    for (; at < body.size(); at += 2 + kPositionBytes) {
        const auto record = static_cast<int16_t>(LittleEndianAt(body, at, 2));
        // Stored values from 0x8000 up turn negative in the cast and are refused here together
        // with 0.
        if (record < 1)
            return std::nullopt;
        seen.push_back(record);
        design.positions.push_back({record, body.substr(at + 2, kPositionBytes)});
    }
    // Sorting this separate list brings equal numbers side by side while design.positions keeps
    // the file's order.
    std::sort(seen.begin(), seen.end());
    if (std::adjacent_find(seen.begin(), seen.end()) != seen.end())
        return std::nullopt; // a record has one place
    return design;
}

bool IsPositionText(std::string_view bytes)
{
    if (bytes.size() != kPositionBytes)
        return false;
    if (bytes == "0 0 ")
        return true;
    // The one text of each number, as a record is written: "7 " or "12", never "07" or " 7".
    auto number = [](std::string_view text, int most) {
        for (int n = 1; n <= most; ++n)
            if (text == DecimalText(n, 2))
                return true;
        return false;
    };
    return number(bytes.substr(0, 2), kDesignRows) && number(bytes.substr(2, 2), kDesignCols);
}

} // namespace zorbix
