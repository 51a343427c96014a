/*
 * Packs integers into byte strings lowest byte first, unpacks them, and hashes byte strings.
 * TakeLittleEndian and GetWord read through LittleEndianAt, which checks no bounds, so the caller
 * must know that the bytes are there.
 */
#include "formats/bytes.h"

namespace zorbix {
namespace {

template <typename Hash> Hash Fnv1a(std::string_view bytes, Hash basis, Hash prime)
{
    Hash hash = basis;
    for (const char ch : bytes) {
        // The cast keeps a char above 127 from being sign-extended into the upper bits of the
        // hash.
        hash ^= static_cast<uint8_t>(ch);
        hash *= prime;
    }
    return hash;
}

} // namespace

void PutLittleEndian(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t LittleEndianAt(std::string_view in, size_t at, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(static_cast<uint8_t>(in[at + static_cast<size_t>(i)]))
                 << (8 * i);
    return value;
}

uint64_t TakeLittleEndian(std::string_view in, size_t& at, int bytes)
{
    const uint64_t value = LittleEndianAt(in, at, bytes);
    at += static_cast<size_t>(bytes);
    return value;
}

int16_t GetWord(std::string_view bytes, int offset)
{
    // The 16 bits are taken as signed: FF FF reads as -1.
    return static_cast<int16_t>(
        static_cast<uint16_t>(LittleEndianAt(bytes, static_cast<size_t>(offset), 2)));
}

void SetWord(std::string& bytes, int offset, int value)
{
    // Only the low 16 bits are kept: 258 is stored as 02 01.
    const auto word = static_cast<uint16_t>(value);
    bytes[static_cast<size_t>(offset)] = static_cast<char>(word & 0xFF);
    bytes[static_cast<size_t>(offset) + 1] = static_cast<char>(word >> 8);
}

uint32_t Fnv32(std::string_view bytes) { return Fnv1a<uint32_t>(bytes, 2166136261u, 16777619u); }

uint64_t Fnv64(std::string_view bytes)
{
    return Fnv1a<uint64_t>(bytes, 14695981039346656037ull, 1099511628211ull);
}

} // namespace zorbix
