/*
 * Converts node records between their bytes in the file and NodeRecord, and forms the file names
 * of an index. DecodeNode and EncodeNode must keep the same field offsets.
 */
#include "index/index_file.h"

#include "formats/text.h"

namespace zorbix {

NodeRecord BlankNode(int key_length)
{
    NodeRecord node;
    node.key.assign(static_cast<size_t>(key_length), '\0');
    return node;
}

// The five numbers follow the key directly: with key length 20 they lie at 20, 22, 24, 26 and 28,
// which makes 30 bytes.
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
    // Both counts come to the same number of bytes, so the record keeps its length: a longer key
    // is cut, a shorter one leaves NULs behind it.
    bytes.replace(0, std::min(node.key.size(), static_cast<size_t>(key_length)), node.key, 0,
                  static_cast<size_t>(key_length));
    SetWord(bytes, key_length, node.left);
    SetWord(bytes, key_length + 2, node.right);
    SetWord(bytes, key_length + 4, node.parent);
    SetWord(bytes, key_length + 6, node.data);
    SetWord(bytes, key_length + 8, node.link);
    return bytes;
}

// Ignores `link`, because a free record is blank apart from its link to the next free one.
bool IsBlankNode(const NodeRecord& node)
{
    return node.key.find_first_not_of('\0') == std::string::npos && node.left == 0 &&
           node.right == 0 && node.parent == 0 && node.data == 0;
}

std::string BaseOf(const std::string& name)
{
    std::string file = name.substr(DirectoryPart(name).size());
    return Stripped(file.substr(0, file.find('.')));
}

std::string NodeFileName(const std::string& base, int n) { return base + ".F" + std::to_string(n); }

} // namespace zorbix
