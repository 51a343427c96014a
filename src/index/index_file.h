// The two file formats of a key index: the 872-byte directory record of the .key file and
// the node records (key length + 10 bytes) of the node files. Numbers are 16-bit signed,
// little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/bytes.h"
#include "platform/files.h"

namespace zorbix {

constexpr int kDirectoryLength = 872;
constexpr int kMaxIndex = 20;
constexpr int kMinKeyLength = 2, kMaxKeyLength = 255;
constexpr int kMaxNode = 32767; // node and data record numbers run 1-32767

// Directory record offsets; entry n of each table (n = 0-20, entry 0 is never used).
constexpr int kBannerOffset = 0, kBannerWidth = 24;
constexpr int kNameFieldOffset = 24, kNameFieldWidth = 8;
constexpr int kNodeNameWidth = 32;
constexpr int NodeNameOffset(int n) { return 32 + 32 * n; }
constexpr int KeyLengthOffset(int n) { return 704 + 2 * n; }
constexpr int KeyCountOffset(int n) { return 746 + 2 * n; }
constexpr int NextRecordOffset(int n) { return 788 + 2 * n; }
constexpr int FreeHeadOffset(int n) { return 830 + 2 * n; }

// One node record. A blank one has a key of NUL bytes and all numbers 0.
struct NodeRecord {
    std::string key;
    int16_t left = 0, right = 0, parent = 0, data = 0, link = 0;
};

NodeRecord BlankNode(int key_length);
NodeRecord DecodeNode(std::string_view bytes, int key_length);
std::string EncodeNode(const NodeRecord& node, int key_length);
bool IsBlankNode(const NodeRecord& node);

// Names as the index library forms them: the base is the text before the first "." with
// blanks stripped; a directory part (up to the last '/') is kept apart.
std::string BaseOf(const std::string& name);              // of the part after the directory
std::string NodeFileName(const std::string& base, int n); // "SAMPLE.F2"

} // namespace zorbix
