// The screen file's bytes: design lines 1-25 as records 1-25 of 80 bytes, and record 26,
// the name of the program database whose fields the design uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/layout.h"

namespace zorbix {

constexpr int kScreenRecordLength = 80;
constexpr int kDatabaseNameRecord = 26;
constexpr size_t kScreenLinesBytes = kDesignRows * kScreenRecordLength; // lines only
constexpr size_t kScreenFileBytes = kDatabaseNameRecord * kScreenRecordLength;

struct ScreenFileText {
    DesignLines lines;         // 1-25, 80 bytes each
    std::string database_name; // record 26, stripped
};

// A screen file's bytes as design lines 1-25 and record 26's database name; what lies past
// the end reads as blanks, so a file written by Default Screen (no record 26) or cut short
// gives what it has.
ScreenFileText SplitScreenFile(const std::string& data);
// The program database a screen file's design belongs to: the one record 26 names, or,
// when it names none (a file of lines only, as Default Screen writes it, or a blank record
// 26), the one of the screen file's own base name: BASE.FLD for BASE.SCR. `file` may
// carry a folder; the name returned has none.
std::string ScreenDatabaseName(const std::string& file, const ScreenFileText& text);
// Records 1-25: the lines, each blank-padded or cut to 80 bytes.
std::string ScreenLinesBytes(const DesignLines& lines);
// Records 1-26: the lines and the database name.
std::string ScreenFileBytes(const DesignLines& lines, const std::string& database_name);
// Why the first bytes `head` of the file `name` of `size` bytes are not a screen file to
// show or convert (fewer than 25 lines, record 26 cut short or holding control codes); ""
// when they are one.
std::string ScreenFileFault(const std::string& name, const std::string& head, int64_t size);

} // namespace zorbix
