#include "index/index_check.h"

#include "index/index_file.h"
#include "index/index_rules.h"
#include "platform/record_file.h"

namespace zorbix {
namespace {

enum Seen { kUnseen, kInTree, kFree };

// One walk over a node file whose directory entry has passed its checks.
struct Walk {
    RecordFile& nodes;
    int length, count, next, free_head;
    std::string where;
    IndexCheck& result;
    std::vector<int> seen;

    NodeRecord At(int r) const { return DecodeNode(nodes.Read(r), length); }
    void Fault(const std::string& text) { result.faults.push_back(where + ": " + text); }

    // Each pending node carries the bounds its key must keep: >= low, < high.
    bool Tree()
    {
        struct Visit {
            int node, parent;
            std::string low, high;
            bool has_low, has_high;
        };
        std::vector<Visit> stack{{1, 0, "", "", false, false}};
        while (!stack.empty()) {
            const Visit v = stack.back();
            stack.pop_back();
            if (v.node < 1 || v.node >= next) {
                Fault("node " + std::to_string(v.parent) + " links to " + std::to_string(v.node) +
                      ", outside records 1-" + std::to_string(next - 1));
                return false;
            }
            if (seen[static_cast<size_t>(v.node)] != kUnseen) {
                Fault("node " + std::to_string(v.node) +
                      " is reached twice (a cycle or a shared subtree)");
                return false;
            }
            seen[static_cast<size_t>(v.node)] = kInTree;
            const NodeRecord r = At(v.node);
            const std::string at = "node " + std::to_string(v.node);
            if (r.data < 1)
                Fault(at + " is in the tree but holds no entry");
            if (r.parent != v.parent)
                Fault(at + " names parent " + std::to_string(r.parent) + " instead of " +
                      std::to_string(v.parent));
            if (r.link != 0)
                Fault(at + " has a free link but is in the tree");
            if ((v.has_low && r.key < v.low) || (v.has_high && !(r.key < v.high)))
                Fault(at + " key \"" + Escaped(r.key) + "\" is out of order");
            result.entries.push_back({static_cast<int16_t>(v.node), r.data, r.key});
            if (r.right != 0)
                stack.push_back({r.right, v.node, r.key, v.high, true, v.has_high});
            if (r.left != 0)
                stack.push_back({r.left, v.node, v.low, r.key, v.has_low, true});
        }
        return true;
    }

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

    bool Run()
    {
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

IndexCheck CheckIndexTree(const std::string& directory, const std::string& key_name, int n)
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
    if (nodes.Records() < c.next_record) {
        result.faults.push_back(nodes.Name() + ": holds " + std::to_string(nodes.Records()) +
                                " records, but the next record is " +
                                std::to_string(c.next_record));
        return result;
    }
    Walk walk{nodes,       c.key_length, c.key_count, c.next_record,
              c.free_head, nodes.Name(), result,      {}};
    if (!walk.Run())
        return result;
    if (static_cast<int>(result.entries.size()) != c.key_count)
        result.faults.push_back(label + ": key count " + std::to_string(c.key_count) +
                                ", but the tree has " + std::to_string(result.entries.size()) +
                                " nodes");
    result.walked = true;
    return result;
}

} // namespace zorbix
