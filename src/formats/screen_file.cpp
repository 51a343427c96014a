/*
 * Cuts a screen file's bytes into blank-padded records of 80 and joins such records again in the
 * same order. Splitting accepts input of whatever length, so ScreenFileFault is the separate test
 * that refuses short or damaged files.
 */
#include "formats/screen_file.h"

#include "formats/text.h"

namespace zorbix {
namespace {

std::string RecordOf(const std::string& data, int n)
{
    // Records count from 1, so record 26 starts at byte 2000. An offset at or past the end gives
    // an empty view, as substr throws beyond the end.
    const size_t offset = static_cast<size_t>(n - 1) * kScreenRecordLength;
    return DesignLineOf(offset < data.size()
                            ? std::string_view(data).substr(offset, kScreenRecordLength)
                            : std::string_view());
}

} // namespace

ScreenFileText SplitScreenFile(const std::string& data)
{
    ScreenFileText text;
    for (int row = 1; row <= kDesignRows; ++row)
        text.lines[static_cast<size_t>(row)] = RecordOf(data, row);
    text.database_name = Stripped(RecordOf(data, kDatabaseNameRecord));
    return text;
}

std::string ScreenLinesBytes(const DesignLines& lines)
{
    std::string data;
    for (int row = 1; row <= kDesignRows; ++row)
        data += DesignLineOf(lines[static_cast<size_t>(row)]);
    return data;
}

std::string ScreenDatabaseName(const std::string& file, const ScreenFileText& text)
{
    if (!text.database_name.empty())
        return text.database_name;
    // Without a slash, npos + 1 wraps to 0 and the whole name stays. The first dot cuts:
    // a/MENU.V2.SCR gives MENU.FLD.
    std::string base = file.substr(file.rfind('/') + 1);
    base = base.substr(0, base.find('.'));
    return base + ".FLD";
}

std::string ScreenFileBytes(const DesignLines& lines, const std::string& database_name)
{
    return ScreenLinesBytes(lines) + DesignLineOf(database_name);
}

std::string ScreenFileFault(const std::string& name, const std::string& head, int64_t size)
{
    if (size < static_cast<int64_t>(kScreenLinesBytes))
        return name + " is not a screen file: " + std::to_string(size) +
               " bytes, fewer than its 25 lines of 80";
    // Exactly 2000 bytes pass as lines only; 2001 to 2079 hold just part of record 26.
    if (size > static_cast<int64_t>(kScreenLinesBytes) &&
        size < static_cast<int64_t>(kScreenFileBytes))
        return name + " is damaged: the name of its field file is cut short";
    if (head.size() >= kScreenFileBytes)
        for (size_t i = kScreenLinesBytes; i < kScreenFileBytes; ++i) {
            const auto code = static_cast<uint8_t>(head[i]);
            if (code < 32 || code == 127)
                return name + " is damaged: record 26 holds no file name";
        }
    return "";
}

} // namespace zorbix
