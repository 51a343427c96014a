/*
 * Checks one index's node file against its directory entry and collects what disagrees as texts.
 * CheckIndexTree tests the entry's name and counters first, since the key length sets the record
 * size and the counters bound the walk, then opens the file read-only and runs a Walk. The walk
 * marks records in seen, first through the tree and then through the free chain, so that a record
 * in both or in neither stands out. Faults alone do not tell whether the walk got to its end:
 * walked does, so a caller needs both.
 */
#include "index/index_check.h"

#include <algorithm>
#include <memory>

#include "index/index_file.h"
#include "index/index_rules.h"
#include "platform/record_file.h"

namespace zorbix {
namespace {

enum Seen : uint8_t { kUnseen, kInTree, kFree };

// Node records read a page at a time, the last few pages kept: a walk of a tree whose nodes
// were added in order reads each page once, and memory stays bounded whatever the file.
class NodePages {
  public:
    // A record is the key and five 16-bit numbers, length + 10 bytes. With a 10-byte key a page
    // holds 16384 / 20 = 819 records; max keeps it at one or more for very long keys.
    NodePages(const RecordFile& nodes, int length)
        : nodes_(nodes), length_(length), per_page_(std::max(1, kPageBytes / (length + 10)))
    {
        pages_.reserve(kPagesKept);
    }

    NodeRecord At(int r) { return DecodeNode(Bytes(r), length_); }

    // Record r's bytes, valid until the next call; past the end of the file zero bytes.
    std::string_view Bytes(int r)
    {
        const auto size = static_cast<size_t>(length_ + 10);
        // At 819 records to a page, record 820 is slot 0 of page 1, which Page reads from record 1
        // * 819 + 1.
        const std::string& bytes = Page((r - 1) / per_page_);
        const size_t at = static_cast<size_t>((r - 1) % per_page_) * size;
        if (at + size > bytes.size()) {
            zeros_.assign(size, '\0');
            return zeros_;
        }
        return std::string_view(bytes).substr(at, size);
    }

  private:
    static constexpr int kPageBytes = 16 * 1024;
    static constexpr size_t kPagesKept = 16;

    struct Cached {
        int page = -1;
        uint64_t used = 0;
        std::string bytes;
    };

    const std::string& Page(int page)
    {
        // The page in last_ already has the newest used value, since the clock moves only when the
        // search below runs, so this shortcut need not mark it.
        if (last_ != nullptr && last_->page == page)
            return last_->bytes; // a walk in the order the nodes were added stays on a page
        ++clock_;
        Cached* oldest = nullptr;
        for (Cached& c : pages_) {
            if (c.page == page) {
                c.used = clock_;
                last_ = &c;
                return c.bytes;
            }
            if (oldest == nullptr || c.used < oldest->used)
                oldest = &c;
        }
        // Free slots are filled first; after that the least recently used page gives up its bytes,
        // and views into them end.
        if (pages_.size() < kPagesKept) {
            pages_.emplace_back();
            oldest = &pages_.back();
        }
        oldest->page = page;
        oldest->used = clock_;
        oldest->bytes = nodes_.ReadRecords(static_cast<int64_t>(page) * per_page_ + 1, per_page_);
        last_ = oldest;
        return oldest->bytes;
    }

    const RecordFile& nodes_;
    int length_, per_page_;
    uint64_t clock_ = 0;
    std::vector<Cached> pages_; // reserved whole: `last_` points into it
    Cached* last_ = nullptr;
    std::string zeros_;
};

// One walk over a node file whose directory entry has passed its checks.
struct Walk {
    NodePages nodes;
    int length, count, next, free_head;
    std::string where;
    IndexCheck& result;
    IndexEntries keep;
    std::vector<Seen> seen;

    NodeRecord At(int r) { return nodes.At(r); }
    void Fault(const std::string& text) { result.faults.push_back(where + ": " + text); }

    // Each pending node carries the bounds its key must keep: >= low, < high, as places in
    // `keys` (-1 none). `keys` holds the keys of the nodes whose subtrees are not done: a
    // visit taken off the stack ends every subtree begun after it was put there, so the keys
    // put on since go. A walk so copies each key once into a slot used again.
    bool Tree()
    {
        struct Visit {
            int node, parent;
            int low, high;  // places in keys
            size_t kept;    // how many keys were kept when the visit was put on the stack
        };
        std::vector<std::string> keys;
        size_t kept = 0;
        // Bounds are places, not views, because keys may grow and move its strings while visits on
        // the stack still refer to them.
        const auto bound = [&](int at) { return std::string_view(keys[static_cast<size_t>(at)]); };
        std::vector<Visit> stack{{1, 0, -1, -1, 0}};
        while (!stack.empty()) {
            const Visit v = stack.back();
            stack.pop_back();
            // Say root M has children F and T: both visits carry kept = 1. F, if it has children,
            // puts its key in place 1; when T comes off the stack kept is 1 again, and T's key may
            // overwrite F's.
            kept = v.kept;
            // Tested before the number indexes seen; links are signed, so a damaged one can be
            // negative.
            if (v.node < 1 || v.node >= next) {
                Fault("node " + std::to_string(v.parent) + " links to " + std::to_string(v.node) +
                      ", outside records 1-" + std::to_string(next - 1));
                return false;
            }
            // Marking each node on entry bounds the walk to next - 1 nodes, even when links form a
            // cycle.
            if (seen[static_cast<size_t>(v.node)] != kUnseen) {
                Fault("node " + std::to_string(v.node) +
                      " is reached twice (a cycle or a shared subtree)");
                return false;
            }
            seen[static_cast<size_t>(v.node)] = kInTree;
            const std::string_view bytes = nodes.Bytes(v.node);
            const std::string_view key = bytes.substr(0, static_cast<size_t>(length));
            // The five numbers read in place (as GetWord reads them), once for every node.
            const auto word = [&](int at) {
                const auto i = static_cast<size_t>(length + at);
                return static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                            static_cast<uint8_t>(bytes[i + 1]) << 8);
            };
            NodeRecord r;
            r.left = word(0);
            r.right = word(2);
            r.parent = word(4);
            r.data = word(6);
            r.link = word(8);
            const auto at = [&] { return "node " + std::to_string(v.node); };
            // This fault and those below are only noted: the node's links can still be followed.
            if (r.data < 1)
                Fault(at() + " is in the tree but holds no entry");
            if (r.parent != v.parent)
                Fault(at() + " names parent " + std::to_string(r.parent) + " instead of " +
                      std::to_string(v.parent));
            if (r.link != 0)
                Fault(at() + " has a free link but is in the tree");
            // Add sends equal keys to the right, so the low bound itself is allowed and the high
            // one is not: a second M passes right of M and is a fault left of it.
            if ((v.low >= 0 && key < bound(v.low)) || (v.high >= 0 && !(key < bound(v.high))))
                Fault(at() + " key \"" + Escaped(std::string(key)) + "\" is out of order");
            ++result.entry_count;
            result.highest_record = std::max<int>(result.highest_record, r.data);
            // Entries come in walk order, a node before its left and then its right subtree, not
            // in key order.
            if (keep == IndexEntries::Kept)
                result.entries.push_back({static_cast<int16_t>(v.node), r.data, std::string(key)});
            if (r.right == 0 && r.left == 0)
                continue;
            if (keys.size() <= kept)
                keys.emplace_back();
            keys[kept].assign(key);
            const int mine = static_cast<int>(kept++);
            // The right child goes on first so that the left comes off first. This key becomes the
            // right side's low bound and the left side's high bound; the other bound is inherited.
            if (r.right != 0)
                stack.push_back({r.right, v.node, mine, v.high, kept});
            if (r.left != 0)
                stack.push_back({r.left, v.node, v.low, mine, kept});
        }
        return true;
    }

    // Needs the marks Tree has left, to tell a record that is in both from a cycle in the chain
    // itself.
    void FreeChain()
    {
        for (int r = free_head; r != 0;) {
            if (r < 1 || r >= next) {
                Fault("the free chain leads to " + std::to_string(r) + ", outside records 1-" +
                      std::to_string(next - 1));
                return;
            }
            if (seen[static_cast<size_t>(r)] != kUnseen) {
                Fault("record " + std::to_string(r) +
                      (seen[static_cast<size_t>(r)] == kInTree
                           ? " is in the tree and in the free chain"
                           : " is in the free chain twice (a cycle)"));
                return;
            }
            seen[static_cast<size_t>(r)] = kFree;
            const NodeRecord free_record = At(r);
            if (!IsBlankNode(free_record))
                Fault("free record " + std::to_string(r) + " is not blank");
            r = free_record.link;
        }
    }

    // False means the tree walk broke off. The search for lost records is then skipped, as it
    // would report each node not yet reached. True can still come with faults.
    bool Run()
    {
        // Add writes a blank record at the next place whenever it moves on. That record is in no
        // chain, so its link must be 0 too.
        if (!IsBlankNode(At(next)) || At(next).link != 0)
            Fault("the next record " + std::to_string(next) + " is not blank");
        seen.assign(static_cast<size_t>(next), kUnseen);
        const NodeRecord root = At(1);
        if (root.data == 0) {
            if (count != 0 || next != 1)
                Fault("the tree is empty, but the key count is " + std::to_string(count) +
                      " and the next record " + std::to_string(next));
            if (!IsBlankNode(root))
                Fault("the empty root is not blank");
        } else if (next == 1) {
            Fault("node 1 holds an entry, but the next record is 1");
        } else if (!Tree()) {
            return false;
        }
        FreeChain();
        for (int r = 1; r < next; ++r)
            if (seen[static_cast<size_t>(r)] == kUnseen)
                Fault("record " + std::to_string(r) +
                      " is neither in the tree nor in the free chain");
        return true;
    }
};

} // namespace

OrReason<std::string> ReadDirectoryRecord(const std::string& key_name)
{
    using Record = OrReason<std::string>;
    // File errors end here as a reason, so the caller gets a whole record or a text, not an
    // exception of that kind.
    try {
        RecordFile key_file =
            RecordFile::Open(key_name, kDirectoryLength, RecordFile::Mode::ReadOnly);
        if (key_file.Size() < kDirectoryLength)
            return Record::Because(key_name + ": shorter than one directory record");
        return {key_file.Read(1), ""};
    } catch (const FileError& e) {
        return Record::Because(e.what());
    }
}

IndexCheck CheckIndexTree(const std::string& directory, const std::string& key_name, int n,
                          IndexEntries entries)
{
    IndexCheck result;
    const std::string name = EntryName(directory, n);
    const std::string label = key_name + " index " + std::to_string(n);
    if (name.empty()) {
        result.faults.push_back(key_name + ": index " + std::to_string(n) + " is missing");
        return result;
    }
    if (std::string fault = NodeNameFault(key_name, n, name); !fault.empty()) {
        result.faults.push_back(fault);
        return result;
    }
    const IndexCounters c = CountersOf(directory, n);
    result.key_length = c.key_length;
    if (std::string fault = CountersFault(c); !fault.empty()) {
        result.faults.push_back(label + ": " + fault);
        return result;
    }
    RecordFile nodes;
    try {
        nodes = RecordFile::Open(DirectoryPart(key_name) + name, c.key_length + 10,
                                 RecordFile::Mode::ReadOnly);
    } catch (const FileError& e) {
        result.faults.push_back(e.what());
        return result;
    }
    if (nodes.Records() > kMaxNode) { // memory stays bounded: its records are not read
        result.faults.push_back(nodes.Name() + " is damaged: it holds " +
                                std::to_string(nodes.Records()) + " records, more than the " +
                                std::to_string(kMaxNode) + " an index can hold");
        return result;
    }
    // The next record must itself be in the file: if it is 6, records 1-5 are in use or free and 6
    // is the blank one, so 6 records are needed.
    if (nodes.Records() < c.next_record) {
        result.faults.push_back(nodes.Name() + ": holds " + std::to_string(nodes.Records()) +
                                " records, but the next record is " +
                                std::to_string(c.next_record));
        return result;
    }
    // The pages hold a reference to nodes, and the walk one to result, so both must outlive it.
    Walk walk{NodePages(nodes, c.key_length),
              c.key_length,
              c.key_count,
              c.next_record,
              c.free_head,
              nodes.Name(),
              result,
              entries,
              {}};
    // After a broken-off walk entry_count is partial, and comparing it with the key count would
    // only add a misleading fault.
    if (!walk.Run())
        return result;
    if (result.entry_count != c.key_count)
        result.faults.push_back(label + ": key count " + std::to_string(c.key_count) +
                                ", but the tree has " + std::to_string(result.entry_count) +
                                " nodes");
    result.walked = true;
    return result;
}

} // namespace zorbix
