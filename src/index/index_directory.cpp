// The directory handling of the index manager: the .key record in memory, creating an
// index, opening one (which reads and never writes) and making an emptied one anew.
#include "index/index_rules.h"
#include "index/index_state.h"
#include "platform/files.h"

namespace zorbix {
namespace {

constexpr char kBanner[] = "KUL Index Manager 1.0";

std::string Padded(std::string text, int width)
{
    text = text.substr(0, static_cast<size_t>(width));
    text.resize(static_cast<size_t>(width), ' ');
    return text;
}

} // namespace

void IndexManager::State::CloseIndexes()
{
    for (OpenIndex& index : open)
        index.file.Close();
}

void IndexManager::State::Adopt(const std::string& path, std::string record)
{
    if (path != directory_path)
        CloseIndexes();
    directory_path = path;
    directory = std::move(record);
}

void IndexManager::State::WriteDirectory()
{
    RecordFile file =
        RecordFile::Open(directory_path, kDirectoryLength, RecordFile::Mode::ReadWrite);
    file.Attach(journal);
    file.Write(1, directory);
}

void IndexManager::State::Create(int n, const std::string& node_base, int key_length,
                                 const std::string& key_path)
{
    const std::string node_name = NodeFileName(node_base, n);
    std::string record(kDirectoryLength, '\0');
    std::string resolved = ResolveName(key_path);
    bool kept = false;
    if (FileExists(key_path)) {
        // The other indexes of an existing directory stay as they are.
        RecordFile old = RecordFile::Open(key_path, kDirectoryLength, RecordFile::Mode::ReadOnly);
        if (old.Size() >= kDirectoryLength) {
            record = old.Read(1);
            kept = true;
        }
    }
    if (!kept)
        std::fill(record.begin(), record.begin() + KeyLengthOffset(0), ' ');
    record.replace(kBannerOffset, kBannerWidth, Padded(kBanner, kBannerWidth));
    const std::string key_file = key_path.substr(DirectoryPart(key_path).size());
    record.replace(kNameFieldOffset, kNameFieldWidth, Padded(key_file, kNameFieldWidth));
    record.replace(static_cast<size_t>(NodeNameOffset(n)), kNodeNameWidth,
                   Padded(node_name, kNodeNameWidth));
    SetWord(record, KeyLengthOffset(n), key_length);
    SetWord(record, KeyCountOffset(n), 0);
    SetWord(record, NextRecordOffset(n), 1);
    SetWord(record, FreeHeadOffset(n), 0);

    open[static_cast<size_t>(n)].file.Close(); // a created index is left closed
    {
        RecordFile file = RecordFile::Open(key_path, kDirectoryLength, RecordFile::Mode::Create);
        file.Attach(journal);
        file.Write(1, record);
        resolved = file.Name();
    }
    Adopt(resolved, std::move(record));
    // The node file is not shortened: later records are overwritten as the index grows.
    RecordFile nodes = RecordFile::Open(DirectoryPart(key_path) + node_name, key_length + 10,
                                        RecordFile::Mode::Create);
    nodes.Attach(journal);
    nodes.Write(1, EncodeNode(BlankNode(key_length), key_length));
}

void IndexManager::State::Open(int n, const std::string& key_path)
{
    std::string record;
    std::string resolved;
    try {
        RecordFile file = RecordFile::Open(key_path, kDirectoryLength, RecordFile::Mode::ReadOnly);
        resolved = file.Name();
        if (file.Size() < kDirectoryLength)
            throw IndexFault(key_path + " is damaged: it is shorter than a directory record");
        record = file.Read(1);
    } catch (const IndexFault&) {
        throw;
    } catch (const FileError& e) {
        throw IndexFault(e.what());
    }
    const std::string name = EntryName(record, n);
    if (name.empty())
        throw IndexFault(key_path + " holds no index " + std::to_string(n));
    // Only the index's own node file: a name from the file must not lead the index to the
    // database, the directory file, another database's index or another folder.
    if (std::string fault = NodeNameFault(key_path, n, name); !fault.empty())
        throw IndexFault(fault);
    const IndexCounters counters = CountersOf(record, n);
    if (std::string fault = CountersFault(counters); !fault.empty())
        throw IndexFault(key_path + " is damaged: index " + std::to_string(n) + ": " + fault);
    const std::string node_path = DirectoryPart(key_path) + name;
    RecordFile nodes;
    try {
        nodes = RecordFile::Open(node_path, counters.key_length + 10,
                                 access == Access::Change ? RecordFile::Mode::ReadWrite
                                                          : RecordFile::Mode::ReadOnly);
    } catch (const FileError& e) {
        throw IndexFault(e.what());
    }
    if (nodes.Records() < counters.next_record - 1)
        throw IndexFault("Index file " + node_path + " is damaged: it holds " +
                         std::to_string(nodes.Records()) + " records, but " + key_path +
                         " counts " + std::to_string(counters.next_record - 1));
    nodes.Attach(journal);
    Adopt(resolved, std::move(record));
    open[static_cast<size_t>(n)].file = std::move(nodes);
    open[static_cast<size_t>(n)].key_length = counters.key_length;
}

void IndexManager::State::Recreate(int n)
{
    const int key_length = open[static_cast<size_t>(n)].key_length;
    const std::string node_base = BaseOf(EntryName(directory, n));
    const std::string key_path = directory_path;
    open[static_cast<size_t>(n)].file.Close();
    // The directory file in use, not its 8-character name field: a longer base name would
    // otherwise make another directory file.
    Create(n, node_base, key_length, key_path);
    Open(n, key_path);
}

} // namespace zorbix
