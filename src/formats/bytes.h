// Numbers inside byte strings: little-endian words as the PC stores them, and the checksums
// of our own files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorbix {

// Appends the low `bytes` bytes of `value`, lowest first.
void PutLittleEndian(std::string& out, uint64_t value, int bytes);
// The `bytes` bytes at `at`, lowest first; the caller has checked that they are there.
uint64_t LittleEndianAt(std::string_view in, size_t at, int bytes);
// The same, moving `at` past them.
uint64_t TakeLittleEndian(std::string_view in, size_t& at, int bytes);
// A 16-bit signed word at `offset`, as the index and the field records store numbers.
int16_t GetWord(std::string_view bytes, int offset);
void SetWord(std::string& bytes, int offset, int value);

// FNV-1a: a checksum that notices a changed or cut file, and a stable hash for names.
uint32_t Fnv32(std::string_view bytes);
uint64_t Fnv64(std::string_view bytes);

} // namespace zorbix
