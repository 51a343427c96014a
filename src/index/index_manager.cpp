/*
 * Checks the number, key and access of each index command and hands the work to one shared state,
 * which holds a single directory record and a slot per index. An index has to be opened before a
 * command can run on it, and creating one leaves its slot closed. Commands take the caller's
 * cursor by value and return it as changed; a node of 0 coming back means no entry was reached.
 * File errors during a command leave as IndexFault, so callers have one type to catch.
 */
#include "index/index_manager.h"

#include "index/index_state.h"

namespace zorbix {

IndexManager::IndexManager(Access access) : state_(std::make_unique<State>())
{
    state_->access = access;
}
IndexManager::~IndexManager() = default;
IndexManager::IndexManager(IndexManager&&) noexcept = default;
IndexManager& IndexManager::operator=(IndexManager&&) noexcept = default;

void IndexManager::UseJournal(Journal* journal)
{
    // Kept for files opened later; the loop below covers those already open.
    state_->journal = journal;
    for (State::OpenIndex& index : state_->open)
        index.file.Attach(journal);
}

bool IndexManager::DirectoryChanged() const
{
    const State& s = *state_;
    // No directory record has been read yet, so there is nothing that could differ.
    if (s.directory_path.empty())
        return false;
    try {
        const RecordFile file =
            RecordFile::Open(s.directory_path, kDirectoryLength, RecordFile::Mode::ReadOnly);
        // The size is tested first, so a file cut short counts as changed without a read of record
        // 1.
        return file.Size() < kDirectoryLength || file.Read(1) != s.directory;
    } catch (const FileError&) {
        return true;
    }
}

void IndexManager::IndexOpen(int n, const std::string& name)
{
    if (n < 1 || n > kMaxIndex)
        throw IndexFault("There is no index " + std::to_string(n) + ": indexes are numbered 1-20");
    State& s = *state_;
    // Closed before the attempt, so a failed open leaves index n closed and not still on its
    // former node file.
    s.open[static_cast<size_t>(n)].file.Close();
    // Whatever follows the first dot is replaced: data/SAMPLE.FLD and data/SAMPLE both open
    // data/SAMPLE.key.
    s.Open(n, DirectoryPart(name) + BaseOf(name) + ".key");
}

void IndexManager::IndexCreate(int n, const std::string& node_name, int key_length,
                               const std::string& index_name)
{
    if (key_length < kMinKeyLength || key_length > kMaxKeyLength)
        return; // refused silently
    if (BaseOf(node_name).empty())
        return;
    if (n < 1 || n > kMaxIndex)
        return; // the directory record has no entry for it
    state_->Create(n, BaseOf(node_name), key_length,
                   DirectoryPart(index_name) + BaseOf(index_name) + ".key");
}

int IndexManager::IndexStatus(int n) const { return KeyCount(n) != 0 ? 1 : 0; }

IndexCursor IndexManager::IndexCommand(IndexOp op, int n, IndexCursor at)
{
    State& s = *state_;
    if (!IsOpen(n))
        throw IndexFault("Index " + std::to_string(n) + " is not open");
    const auto key_length = static_cast<size_t>(s.open[static_cast<size_t>(n)].key_length);
    if (at.key.size() > key_length)
        at.key.resize(key_length);
    // The root of an empty index is a blank record, which the tree walk would report as damage.
    // Only Add may go on from here.
    if (op != IndexOp::Add && s.Word(KeyCountOffset(n)) == 0) {
        at.node = 0;
        return at;
    }
    // Keys are compared over the shorter of two lengths, so an unpadded "AB" would match a stored
    // "ABCD".
    if (op == IndexOp::Search || op == IndexOp::Exact)
        at.key.resize(key_length, ' ');
    if ((op == IndexOp::Add || op == IndexOp::Delete) && s.access == Access::Read)
        throw IndexFault("Cannot change index " + std::to_string(n) + ": it is open for reading");
    try {
        switch (op) {
        case IndexOp::First: return s.First(n, true);
        case IndexOp::Last: return s.First(n, false);
        case IndexOp::Search: return s.Search(n, false, std::move(at));
        case IndexOp::Exact: return s.Search(n, true, std::move(at));
        case IndexOp::Next: return s.Step(n, true, at);
        case IndexOp::Prev: return s.Step(n, false, at);
        case IndexOp::Add: at.node = s.Add(n, at.key, at.record); return at;
        case IndexOp::Delete: return s.Delete(n, std::move(at));
        }
    } catch (const IndexFault&) {
        // IndexFault is itself a FileError; caught first, it passes through unchanged.
        throw;
    } catch (const FileError& e) {
        throw IndexFault(e.what()); // a node file that cannot be read or written
    }
    return at; // not one of the eight commands: nothing changes
}

// The directory record stays in memory, so the counters below still answer afterwards.
void IndexManager::CloseAll() { state_->CloseIndexes(); }

bool IndexManager::IsOpen(int n) const
{
    // The range test comes first because it guards the array access.
    return n >= 1 && n <= kMaxIndex && state_->open[static_cast<size_t>(n)].file.IsOpen();
}
int IndexManager::KeyLength(int n) const
{
    return n >= 1 && n <= kMaxIndex ? state_->Word(KeyLengthOffset(n)) : 0;
}
int IndexManager::KeyCount(int n) const
{
    return n >= 1 && n <= kMaxIndex ? state_->Word(KeyCountOffset(n)) : 0;
}
int IndexManager::NextRecord(int n) const
{
    return n >= 1 && n <= kMaxIndex ? state_->Word(NextRecordOffset(n)) : 0;
}
int IndexManager::FreeHead(int n) const
{
    return n >= 1 && n <= kMaxIndex ? state_->Word(FreeHeadOffset(n)) : 0;
}

} // namespace zorbix
