/*
 * The public face of the index manager: it checks arguments, hands the work to State and turns the
 * exceptions thrown there into flags. Opening and creating report through the error flag, commands
 * through Corrupt, and both share one error text. The counters come from the directory record in
 * memory, while commands also need the node file of the index to be open.
 */
#include "index/index_manager.h"

#include "index/index_state.h"

namespace zorbix {

IndexManager::IndexManager(Access access) : state_(std::make_unique<State>())
{
    state_->access = access;
}
// Defined here, where State is a complete type, as unique_ptr needs that to delete it. A
// moved-from manager has no State and may only be assigned to or destroyed.
IndexManager::~IndexManager() = default;
IndexManager::IndexManager(IndexManager&&) noexcept = default;
IndexManager& IndexManager::operator=(IndexManager&&) noexcept = default;

// Stored for indexes opened or created later and attached to the present ones too, so the order of
// opening and setting the journal does not matter.
void IndexManager::UseJournal(Journal* journal)
{
    state_->journal = journal;
    for (State::OpenIndex& index : state_->open)
        index.file.Attach(journal);
}

// Compares the whole directory record, so a change to any one of its indexes counts. With no
// directory adopted yet there is nothing to compare, and the answer is false.
bool IndexManager::DirectoryChanged() const
{
    const State& s = *state_;
    if (s.directory_path.empty())
        return false;
    try {
        const RecordFile file =
            RecordFile::Open(s.directory_path, kDirectoryLength, RecordFile::Mode::ReadOnly);
        return file.Size() < kDirectoryLength || file.Read(1) != s.directory;
    } catch (const FileError&) {
        return true;
    }
}

void IndexManager::IndexOpen(int n, const std::string& name)
{
    State& s = *state_;
    s.error_flag = 0;
    s.error.clear();
    if (n < 1 || n > kMaxIndex) {
        s.error_flag = 1;
        s.error = "There is no index " + std::to_string(n) + ": indexes are numbered 1-20";
        return;
    }
    // Closed first, so a failed open leaves index n closed instead of still serving the earlier
    // file. The path is then formed from the base: "data/SAMPLE.FLD" opens "data/SAMPLE.key".
    s.open[static_cast<size_t>(n)].file.Close();
    if (!s.Open(n, DirectoryPart(name) + BaseOf(name) + ".key"))
        s.error_flag = 1;
}

void IndexManager::IndexCreate(int n, const std::string& node_name, int key_length,
                               const std::string& index_name)
{
    State& s = *state_;
    s.error.clear();
    if (key_length < kMinKeyLength || key_length > kMaxKeyLength)
        return; // refused silently
    // An empty base, as from ".F2", would give a node file with nothing before the dot. Like the
    // other refusals, this one sets neither flag nor text.
    if (BaseOf(node_name).empty())
        return;
    if (n < 1 || n > kMaxIndex)
        return; // the directory record has no entry for it
    try {
        s.Create(n, BaseOf(node_name), key_length,
                 DirectoryPart(index_name) + BaseOf(index_name) + ".key");
    } catch (const FileError& e) {
        s.error_flag = 1;
        s.error = e.what();
    }
}

int IndexManager::IndexStatus(int n) const { return KeyCount(n) != 0 ? 1 : 0; }

void IndexManager::IndexCommand(IndexOp op, int n, std::string& key, int16_t& record_number,
                                int16_t& node)
{
    State& s = *state_;
    s.corrupt = false;
    s.error.clear();
    // IsOpen also checks the range of `n`, which the array access below depends on.
    if (!IsOpen(n)) {
        s.corrupt = true;
        s.error = "Index " + std::to_string(n) + " is not open";
        record_number = 0;
        node = 0;
        return;
    }
    // The caller's key is changed in place: with key length 4, "ABCDEF" becomes "ABCD".
    const int key_length = s.open[static_cast<size_t>(n)].key_length;
    if (key.size() > static_cast<size_t>(key_length))
        key.resize(static_cast<size_t>(key_length));
    const char letter = static_cast<char>(op);
    // An empty index is no error: `node` becomes 0 and `record_number` keeps its value, so callers
    // must test `node`. Add goes on, since it is what fills an empty index.
    if (letter != 'A' && s.Word(KeyCountOffset(n)) == 0) {
        node = 0;
        return;
    }
    // Only the searches pad here, so that a short key is compared at the full key length.
    if (letter == 'S' || letter == 'E')
        key.resize(static_cast<size_t>(key_length), ' ');
    try {
        // Thrown inside the try so that a refused change ends like a file error, with Corrupt true
        // and both numbers 0.
        if ((letter == 'A' || letter == 'D') && s.access == Access::Read)
            throw FileError("Cannot change index " + std::to_string(n) +
                            ": it is open for reading");
        switch (letter) {
        case 'F': s.First(n, true, key, record_number, node); break;
        case 'L': s.First(n, false, key, record_number, node); break;
        case 'S': s.Search(n, false, key, record_number, node); break;
        case 'E': s.Search(n, true, key, record_number, node); break;
        case 'N': s.Step(n, true, key, record_number, node); break;
        case 'P': s.Step(n, false, key, record_number, node); break;
        case 'A': s.Add(n, key, record_number, node); break;
        case 'D': s.Delete(n, record_number, node); break;
        }
    } catch (const Damaged& d) {
        s.corrupt = true;
        s.error = d.text;
    } catch (const FileError& e) {
        s.corrupt = true;
        s.error = e.what();
    }
    if (s.corrupt) {
        record_number = 0;
        node = 0;
    }
}

int IndexManager::ErrorFlag() const { return state_->error_flag; }
const std::string& IndexManager::ErrorText() const { return state_->error; }
bool IndexManager::Corrupt() const { return state_->corrupt; }
// Closes the files only; the directory record stays in memory, so the counters and
// DirectoryChanged still work.
void IndexManager::CloseAll() { state_->CloseIndexes(); }

bool IndexManager::IsOpen(int n) const
{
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

// True also when no entry was found; `node` is 0 after a command on an empty index.
bool RunIndex(IndexManager& indexes, IndexOp op, int n, std::string& key, int16_t& record_number,
              int16_t& node)
{
    indexes.IndexCommand(op, n, key, record_number, node);
    return !indexes.Corrupt();
}

} // namespace zorbix
