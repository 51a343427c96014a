#include "index/index_file.h"

namespace zorbix {

int16_t GetWord(std::string_view bytes, int offset)
{
    const auto lo = static_cast<uint8_t>(bytes[static_cast<size_t>(offset)]);
    const auto hi = static_cast<uint8_t>(bytes[static_cast<size_t>(offset) + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

void SetWord(std::string& bytes, int offset, int value)
{
    const auto word = static_cast<uint16_t>(value);
    bytes[static_cast<size_t>(offset)] = static_cast<char>(word & 0xFF);
    bytes[static_cast<size_t>(offset) + 1] = static_cast<char>(word >> 8);
}

NodeRecord BlankNode(int key_length)
{
    NodeRecord node;
    node.key.assign(static_cast<size_t>(key_length), '\0');
    return node;
}

NodeRecord DecodeNode(std::string_view bytes, int key_length)
{
    NodeRecord node;
    node.key = std::string(bytes.substr(0, static_cast<size_t>(key_length)));
    node.left = GetWord(bytes, key_length);
    node.right = GetWord(bytes, key_length + 2);
    node.parent = GetWord(bytes, key_length + 4);
    node.data = GetWord(bytes, key_length + 6);
    node.link = GetWord(bytes, key_length + 8);
    return node;
}

std::string EncodeNode(const NodeRecord& node, int key_length)
{
    std::string bytes(static_cast<size_t>(key_length + 10), '\0');
    bytes.replace(0, std::min(node.key.size(), static_cast<size_t>(key_length)), node.key, 0,
                  static_cast<size_t>(key_length));
    SetWord(bytes, key_length, node.left);
    SetWord(bytes, key_length + 2, node.right);
    SetWord(bytes, key_length + 4, node.parent);
    SetWord(bytes, key_length + 6, node.data);
    SetWord(bytes, key_length + 8, node.link);
    return bytes;
}

bool IsBlankNode(const NodeRecord& node)
{
    return node.key.find_first_not_of('\0') == std::string::npos && node.left == 0 &&
           node.right == 0 && node.parent == 0 && node.data == 0;
}

std::string BaseOf(const std::string& name)
{
    std::string file = name.substr(DirectoryPart(name).size());
    file = file.substr(0, file.find('.'));
    const size_t first = file.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return file.substr(first, file.find_last_not_of(' ') - first + 1);
}

std::string NodeFileName(const std::string& base, int n) { return base + ".F" + std::to_string(n); }

} // namespace zorbix
