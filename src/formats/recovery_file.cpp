#include "formats/recovery_file.h"

#include <algorithm>

#include "formats/bytes.h"
#include "formats/text.h"

namespace zorbix {
namespace {

const std::string kMagic = "ZORBIX UNSAVED DESIGN 1\n";

void PutText(std::string& out, const std::string& text)
{
    const size_t length = std::min<size_t>(text.size(), 0xFFFF);
    PutLittleEndian(out, length, 2);
    out += text.substr(0, length);
}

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
    std::string out = kMagic;
    PutText(out, design.folder);
    PutText(out, design.database);
    for (int row = 1; row <= kDesignRows; ++row)
        out += DesignLineOf(design.lines[static_cast<size_t>(row)]);
    PutLittleEndian(out, Fnv32(out), 4);
    return out;
}

std::optional<RecoveredDesign> DecodeRecovery(const std::string& bytes)
{
    if (bytes.size() < kMagic.size() + 4 || bytes.compare(0, kMagic.size(), kMagic) != 0)
        return std::nullopt;
    const std::string body = bytes.substr(0, bytes.size() - 4);
    if (LittleEndianAt(bytes, body.size(), 4) != Fnv32(body))
        return std::nullopt;
    RecoveredDesign design;
    size_t at = kMagic.size();
    auto folder = GetText(body, at);
    auto database = folder ? GetText(body, at) : std::nullopt;
    if (!database || body.size() - at != static_cast<size_t>(kDesignRows * kDesignCols))
        return std::nullopt;
    design.folder = *folder;
    design.database = *database;
    for (int row = 1; row <= kDesignRows; ++row)
        design.lines[static_cast<size_t>(row)] =
            body.substr(at + static_cast<size_t>((row - 1) * kDesignCols), kDesignCols);
    return design;
}

} // namespace zorbix
