#include "index/index_manager.h"

#include <array>
#include <cstring>
#include <map>
#include <utility>

#include "index/index_file.h"
#include "platform/files.h"
#include "platform/record_file.h"

namespace zorbix {

namespace {

constexpr char kBanner[] = "KUL Index Manager 1.0";

// A damaged node file met inside a command; caught in IndexCommand.
struct Damaged {
    std::string text;
};

std::string StripCommand(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The node-file name of a directory entry: blank-padded, though zero bytes also end it.
std::string EntryName(const std::string& directory, int n)
{
    std::string name = directory.substr(static_cast<size_t>(NodeNameOffset(n)), kNodeNameWidth);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
        name.pop_back();
    const size_t first = name.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : name.substr(first);
}

// Keys compare as unsigned bytes over the whole key length.
int Compare(const std::string& a, const std::string& b)
{
    return std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
}

std::string BareFileName(const std::string& path)
{
    return path.substr(DirectoryPart(path).size());
}

// One command's view of a node file: reads go to the file (or to what this command has
// already changed), writes are held until every read has succeeded, so a damaged tree is
// found before anything is written. Every walk step is counted against the file's size, so
// a cycle ends the command instead of looping.
class Tree {
  public:
    Tree(RecordFile& file, int key_length, int next_record)
        : file_(file), key_length_(key_length), next_record_(next_record), records_(file.Records()),
          steps_left_(3 * (records_ + 2))
    {
    }

    // A node reached through a link: it must lie inside the file and below the next record.
    NodeRecord Get(int n)
    {
        if (n < 1 || n > records_)
            Fail("node " + std::to_string(n) + " lies beyond the end of the file");
        if (n >= next_record_ && n != 1)
            Fail("node " + std::to_string(n) + " lies past the next record " +
                 std::to_string(next_record_));
        return Raw(n);
    }
    // A node of the tree that must hold an entry.
    NodeRecord Live(int n)
    {
        NodeRecord node = Get(n);
        if (node.data == 0)
            Fail("node " + std::to_string(n) + " is linked into the tree but holds no entry");
        return node;
    }
    // The child `child` of node `parent`, which must name `parent` as its parent.
    NodeRecord Child(int parent, int child)
    {
        Step();
        NodeRecord node = Live(child);
        if (node.parent != parent)
            Fail("node " + std::to_string(child) + " names " + std::to_string(node.parent) +
                 " as its parent, not " + std::to_string(parent));
        return node;
    }
    // A position handed in by the caller: what lies past the end reads as a blank record.
    NodeRecord Raw(int n)
    {
        if (auto it = pending_.find(n); it != pending_.end())
            return it->second;
        if (n < 1)
            return BlankNode(key_length_);
        return DecodeNode(file_.Read(n), key_length_);
    }
    void Put(int n, const NodeRecord& node) { pending_[n] = node; }
    void Step()
    {
        if (--steps_left_ < 0)
            Fail("its links form a cycle");
    }
    [[noreturn]] void Fail(const std::string& why)
    {
        throw Damaged{"Index file " + file_.Name() + " is damaged: " + why};
    }
    void Flush()
    {
        for (const auto& [n, node] : pending_)
            file_.Write(n, EncodeNode(node, key_length_));
        pending_.clear();
    }
    int64_t Records() const { return records_; }

  private:
    RecordFile& file_;
    int key_length_;
    int next_record_;
    int64_t records_;
    int64_t steps_left_;
    std::map<int, NodeRecord> pending_;
};

} // namespace

struct IndexManager::State {
    struct OpenIndex {
        RecordFile file;
        int key_length = 0;
    };

    std::string directory = std::string(kDirectoryLength, '\0');
    std::string directory_path; // the .key file the directory record came from
    std::array<OpenIndex, kMaxIndex + 1> open;
    int error_flag = 0;
    std::string error;
    bool corrupt = false;

    int Word(int offset) const { return GetWord(directory, offset); }
    void CloseIndexes()
    {
        for (OpenIndex& index : open)
            index.file.Close();
    }
    // A directory record of another .key file replaces the one in memory: the indexes open
    // on the old one would read counters that are not theirs.
    void Adopt(const std::string& path, std::string record)
    {
        if (path != directory_path)
            CloseIndexes();
        directory_path = path;
        directory = std::move(record);
    }
    void WriteDirectory()
    {
        RecordFile file =
            RecordFile::Open(directory_path, kDirectoryLength, RecordFile::Mode::ReadWrite);
        file.Write(1, directory);
    }

    // Create index n with node file `node_base`.Fn beside the directory file `key_path`.
    void Create(int n, const std::string& node_base, int key_length, const std::string& key_path);
    // Open index n of the directory file `key_path`; false with `error` set when it fails.
    bool Open(int n, const std::string& key_path);
    // Emptied by deleting its last entry: the index is made anew and opened again.
    void Recreate(int n);

    void First(int n, bool leftwards, std::string& key, int16_t& record_number, int16_t& node);
    void Search(int n, bool exact, std::string& key, int16_t& record_number, int16_t& node);
    void Step(int n, bool forwards, std::string& key, int16_t& record_number, int16_t& node);
    void Add(int n, std::string& key, int16_t record_number, int16_t& node);
    void Delete(int n, int16_t& record_number, int16_t& node);
};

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
    std::string banner = kBanner;
    banner.resize(kBannerWidth, ' ');
    record.replace(kBannerOffset, kBannerWidth, banner);
    std::string name_field = BareFileName(key_path).substr(0, kNameFieldWidth);
    name_field.resize(kNameFieldWidth, ' ');
    record.replace(kNameFieldOffset, kNameFieldWidth, name_field);
    std::string entry = node_name.substr(0, kNodeNameWidth);
    entry.resize(kNodeNameWidth, ' ');
    record.replace(static_cast<size_t>(NodeNameOffset(n)), kNodeNameWidth, entry);
    SetWord(record, KeyLengthOffset(n), key_length);
    SetWord(record, KeyCountOffset(n), 0);
    SetWord(record, NextRecordOffset(n), 1);
    SetWord(record, FreeHeadOffset(n), 0);

    open[static_cast<size_t>(n)].file.Close(); // a created index is left closed
    {
        RecordFile file = RecordFile::Open(key_path, kDirectoryLength, RecordFile::Mode::Create);
        file.Write(1, record);
        resolved = file.Name();
    }
    Adopt(resolved, std::move(record));
    // The node file is not shortened: later records are overwritten as the index grows.
    RecordFile nodes = RecordFile::Open(DirectoryPart(key_path) + node_name, key_length + 10,
                                        RecordFile::Mode::Create);
    nodes.Write(1, EncodeNode(BlankNode(key_length), key_length));
}

bool IndexManager::State::Open(int n, const std::string& key_path)
{
    std::string record;
    std::string resolved;
    try {
        RecordFile file = RecordFile::Open(key_path, kDirectoryLength, RecordFile::Mode::ReadOnly);
        resolved = file.Name();
        if (file.Size() < kDirectoryLength) {
            error = key_path + " is damaged: it is shorter than a directory record";
            return false;
        }
        record = file.Read(1);
    } catch (const FileError& e) {
        error = e.what();
        return false;
    }
    const std::string name = EntryName(record, n);
    if (name.empty()) {
        error = key_path + " holds no index " + std::to_string(n);
        return false;
    }
    // Only a .Fn file beside the directory file: a name from the file must not lead the
    // index to write into the database, the directory file or another folder.
    const std::string suffix = ".F" + std::to_string(n);
    const bool node_like =
        name.size() > suffix.size() &&
        (name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 ||
         name.compare(name.size() - suffix.size(), suffix.size(), ".f" + std::to_string(n)) == 0) &&
        name.find('.') == name.size() - suffix.size();
    if (!IsBareName(name) || !node_like) {
        error = key_path + " is damaged: the node file \"" + name + "\" of index " +
                std::to_string(n) + " is not a " + suffix + " file in its own directory";
        return false;
    }
    const int key_length = GetWord(record, KeyLengthOffset(n));
    if (key_length < kMinKeyLength || key_length > kMaxKeyLength) {
        error = key_path + " is damaged: index " + std::to_string(n) + " has key length " +
                std::to_string(key_length);
        return false;
    }
    const int count = GetWord(record, KeyCountOffset(n));
    const int next = GetWord(record, NextRecordOffset(n));
    const int free_head = GetWord(record, FreeHeadOffset(n));
    if (next < 1 || count < 0 || count > next - 1 || free_head < 0 || free_head >= next) {
        error = key_path + " is damaged: the counters of index " + std::to_string(n) +
                " do not fit together (key count " + std::to_string(count) + ", next record " +
                std::to_string(next) + ", free head " + std::to_string(free_head) + ")";
        return false;
    }
    const std::string node_path = DirectoryPart(key_path) + name;
    RecordFile nodes;
    try {
        nodes = RecordFile::Open(node_path, key_length + 10, RecordFile::Mode::ReadWrite);
        if (nodes.Records() < next - 1) {
            error = "Index file " + node_path + " is damaged: it holds " +
                    std::to_string(nodes.Records()) + " records, but " + key_path + " counts " +
                    std::to_string(next - 1);
            return false;
        }
        // The record at the next record is always there and blank.
        nodes.Write(next, EncodeNode(BlankNode(key_length), key_length));
    } catch (const FileError& e) {
        error = e.what();
        return false;
    }
    Adopt(resolved, std::move(record));
    open[static_cast<size_t>(n)].file = std::move(nodes);
    open[static_cast<size_t>(n)].key_length = key_length;
    return true;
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
    if (!Open(n, key_path))
        throw Damaged{error};
}

void IndexManager::State::First(int n, bool leftwards, std::string& key, int16_t& record_number,
                                int16_t& node)
{
    OpenIndex& index = open[static_cast<size_t>(n)];
    Tree tree(index.file, index.key_length, Word(NextRecordOffset(n)));
    int current = 1;
    NodeRecord record = tree.Live(1);
    for (;;) {
        const int child = leftwards ? record.left : record.right;
        if (child == 0)
            break;
        record = tree.Child(current, child);
        current = child;
    }
    node = static_cast<int16_t>(current);
    record_number = record.data;
    key = record.key;
}

void IndexManager::State::Search(int n, bool exact, std::string& key, int16_t& record_number,
                                 int16_t& node)
{
    OpenIndex& index = open[static_cast<size_t>(n)];
    Tree tree(index.file, index.key_length, Word(NextRecordOffset(n)));
    record_number = 0;
    node = 0;
    int current = 1;
    NodeRecord record = tree.Live(1);
    for (;;) {
        const int order = Compare(record.key, key);
        if (order == 0) {
            node = static_cast<int16_t>(current);
            record_number = record.data;
            return;
        }
        const int child = order > 0 ? record.left : record.right;
        if (child == 0)
            break;
        record = tree.Child(current, child);
        current = child;
    }
    if (exact)
        return;
    // The node under which the key would be added: its nearest smaller or greater key.
    node = static_cast<int16_t>(current);
    record_number = record.data;
    key = record.key;
}

void IndexManager::State::Step(int n, bool forwards, std::string& key, int16_t& record_number,
                               int16_t& node)
{
    OpenIndex& index = open[static_cast<size_t>(n)];
    Tree tree(index.file, index.key_length, Word(NextRecordOffset(n)));
    const std::string old_key = key;
    const int16_t old_record = record_number, old_node = node;
    int found = 0;
    NodeRecord found_record;
    if (node != 0) {
        int current = node;
        NodeRecord record = tree.Raw(current);
        const std::string start = record.key;
        const int first_child = forwards ? record.right : record.left;
        if (first_child != 0) {
            // Down once towards the far side, then as far as possible towards the near one.
            record = tree.Child(current, first_child);
            current = first_child;
            for (;;) {
                const int child = forwards ? record.left : record.right;
                if (child == 0)
                    break;
                record = tree.Child(current, child);
                current = child;
            }
            found = current;
            found_record = record;
        } else {
            for (;;) {
                const int parent = record.parent;
                if (parent == 0)
                    break;
                tree.Step();
                record = tree.Live(parent);
                current = parent;
                const int order = Compare(record.key, start);
                if (forwards ? order > 0 : order <= 0) {
                    found = current;
                    found_record = record;
                    break;
                }
            }
        }
    }
    if (found != 0) {
        node = static_cast<int16_t>(found);
        record_number = found_record.data;
        key = found_record.key;
        return;
    }
    key.clear();
    record_number = 0;
    node = 0;
    // The end of the index: a caller that came from an entry gets it back unchanged.
    if (old_record > 0 && old_node > 0) {
        key = old_key;
        record_number = old_record;
        node = old_node;
    }
}

void IndexManager::State::Add(int n, std::string& key, int16_t record_number, int16_t& node)
{
    OpenIndex& index = open[static_cast<size_t>(n)];
    int count = Word(KeyCountOffset(n));
    int next = Word(NextRecordOffset(n));
    int free_head = Word(FreeHeadOffset(n));
    int status = 0;
    if (record_number < 1)
        status = -1;
    if (key.empty())
        status = -2;
    if (count >= kMaxNode || (free_head == 0 && next >= kMaxNode))
        status = -3;
    node = static_cast<int16_t>(status);
    if (status < 0)
        return; // refused, nothing changed
    key.resize(static_cast<size_t>(index.key_length), ' ');

    Tree tree(index.file, index.key_length, next);
    int parent = 1;
    bool go_left = false;
    NodeRecord record = tree.Get(1);
    const bool empty = record.data == 0;
    if (empty != (count == 0))
        tree.Fail("node 1 does not agree with the key count " + std::to_string(count));
    if (!empty) {
        for (;;) {
            go_left = Compare(record.key, key) > 0; // equal keys go to the right
            const int child = go_left ? record.left : record.right;
            if (child == 0)
                break;
            record = tree.Child(parent, child);
            parent = child;
        }
    }

    const int chosen = free_head != 0 ? free_head : next;
    if (empty && chosen != 1)
        tree.Fail("the tree is empty, but its next record is " + std::to_string(next));
    // The next record lies at the end of the tree's records, so it is read as it stands.
    const NodeRecord old = free_head != 0 ? tree.Get(chosen) : tree.Raw(chosen);
    if (free_head != 0 && (old.data != 0 || old.link < 0 || old.link >= next))
        tree.Fail("the free record " + std::to_string(chosen) + " is not free");

    NodeRecord added = BlankNode(index.key_length);
    added.key = key;
    added.parent = static_cast<int16_t>(next == 1 ? 0 : parent);
    added.data = record_number;
    tree.Put(chosen, added);
    if (!(chosen == 1 && empty)) {
        NodeRecord above = tree.Get(parent);
        (go_left ? above.left : above.right) = static_cast<int16_t>(chosen);
        tree.Put(parent, above);
    }
    if (free_head != 0) {
        free_head = old.link;
    } else {
        ++next;
        free_head = 0;
        tree.Put(next, BlankNode(index.key_length));
    }
    ++count;
    tree.Flush();
    SetWord(directory, KeyCountOffset(n), count);
    SetWord(directory, NextRecordOffset(n), next);
    SetWord(directory, FreeHeadOffset(n), free_head);
    WriteDirectory();
    node = 1;
}

void IndexManager::State::Delete(int n, int16_t& record_number, int16_t& node)
{
    if (record_number < 1 || node < 1) {
        record_number = 0;
        node = 0;
        return;
    }
    OpenIndex& index = open[static_cast<size_t>(n)];
    int count = Word(KeyCountOffset(n));
    int free_head = Word(FreeHeadOffset(n));
    Tree tree(index.file, index.key_length, Word(NextRecordOffset(n)));
    const int x = node;
    // A record at or past the next record is not in the tree, whatever an earlier tree left
    // in it: the node file is not shortened when an index is created anew.
    if (x != 1 && x >= Word(NextRecordOffset(n))) {
        node = 1;
        return;
    }
    const NodeRecord removed = x == 1 ? tree.Live(1) : tree.Raw(x);
    const int lc = removed.left, rc = removed.right, pa = removed.parent;
    node = 1;
    if (pa == 0 && x != 1)
        return; // not in the tree: nothing changes
    if (removed.data == 0)
        tree.Fail("node " + std::to_string(x) + " names a parent but holds no entry");

    auto release = [&](int r) {
        NodeRecord blank = BlankNode(index.key_length);
        --count;
        blank.link = static_cast<int16_t>(free_head);
        tree.Put(r, blank);
        free_head = r;
    };
    // Hangs the subtree `rc` under the greatest node of the subtree rooted at `from`.
    auto hang_right = [&](int from, int sub) {
        int current = from;
        NodeRecord record = tree.Get(from);
        while (record.right != 0) {
            const int child = record.right;
            record = tree.Child(current, child);
            current = child;
        }
        record.right = static_cast<int16_t>(sub);
        tree.Put(current, record);
        NodeRecord moved = tree.Child(x, sub);
        moved.parent = static_cast<int16_t>(current);
        tree.Put(sub, moved);
    };

    if (x == 1) {
        if (lc == 0 && rc == 0) {
            Recreate(n);
            return;
        }
        // The root stays in record 1: the child's entry is copied there.
        const int up = lc != 0 ? lc : rc;
        NodeRecord root = tree.Child(1, up);
        root.parent = 0;
        tree.Put(1, root);
        for (const int child : {root.left, root.right}) {
            if (child == 0)
                continue;
            NodeRecord below = tree.Child(up, child);
            below.parent = 1;
            tree.Put(child, below);
        }
        if (lc != 0 && rc != 0)
            hang_right(1, rc);
        release(up);
    } else {
        NodeRecord above = tree.Live(pa);
        if (above.left != x && above.right != x)
            tree.Fail("node " + std::to_string(x) + " names " + std::to_string(pa) +
                      " as its parent, which does not link to it");
        int16_t& side = above.left == x ? above.left : above.right;
        if (lc != 0 && rc != 0) {
            NodeRecord left = tree.Child(x, lc);
            left.parent = static_cast<int16_t>(pa);
            tree.Put(lc, left);
            hang_right(lc, rc);
            side = static_cast<int16_t>(lc);
        } else if (lc != 0 || rc != 0) {
            const int only = lc != 0 ? lc : rc;
            NodeRecord child = tree.Child(x, only);
            child.parent = static_cast<int16_t>(pa);
            tree.Put(only, child);
            side = static_cast<int16_t>(only);
        } else {
            side = 0;
        }
        tree.Put(pa, above);
        release(x);
    }
    tree.Flush();
    SetWord(directory, KeyCountOffset(n), count);
    SetWord(directory, FreeHeadOffset(n), free_head);
    WriteDirectory();
}

IndexManager::IndexManager() : state_(std::make_unique<State>()) {}
IndexManager::~IndexManager() = default;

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

void IndexManager::IndexCommand(std::string& command, int n, std::string& key,
                                int16_t& record_number, int16_t& node)
{
    State& s = *state_;
    s.corrupt = false;
    s.error.clear();
    command = StripCommand(command);
    if (!IsOpen(n)) {
        s.corrupt = true;
        s.error = "Index " + std::to_string(n) + " is not open";
        record_number = 0;
        node = 0;
        return;
    }
    const int key_length = s.open[static_cast<size_t>(n)].key_length;
    if (key.size() > static_cast<size_t>(key_length))
        key.resize(static_cast<size_t>(key_length));
    const char letter = command.size() == 1 && command[0] >= 'a' && command[0] <= 'z'
                            ? static_cast<char>(command[0] - 'a' + 'A')
                            : (command.size() == 1 ? command[0] : '\0');
    const bool known = std::strchr("FLSENPAD", letter) != nullptr && letter != '\0';
    if (known && letter != 'A' && s.Word(KeyCountOffset(n)) == 0) {
        node = 0;
        return;
    }
    if (!known)
        return;
    if (letter == 'S' || letter == 'E')
        key.resize(static_cast<size_t>(key_length), ' ');
    try {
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

} // namespace zorbix
