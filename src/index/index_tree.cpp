// The tree walk of the index commands: first and last, search, next and previous, add and
// delete, each over one command's view of the node file.
#include <cstring>

#include "index/index_state.h"

namespace zorbix {

int CompareKeys(const std::string& a, const std::string& b)
{
    // Only the sign of the result counts. A key that is a prefix of the other compares equal, so
    // callers pad first.
    return std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
}

// The step budget grows with the file: 10 records allow 36 steps, more than one pass over every
// node. It is computed from records_, which must stay declared before steps_left_.
Tree::Tree(RecordFile& file, int key_length, int next_record)
    : file_(file), key_length_(key_length), next_record_(next_record), records_(file.Records()),
      steps_left_(3 * (records_ + 2))
{
}

NodeRecord Tree::Get(int n)
{
    if (n < 1 || n > records_)
        Fail("node " + std::to_string(n) + " lies beyond the end of the file");
    // Node 1 is the root and is exempt, because a newly created index has next record 1 while its
    // blank root already exists.
    if (n >= next_record_ && n != 1)
        Fail("node " + std::to_string(n) + " lies past the next record " +
             std::to_string(next_record_));
    return Raw(n);
}

NodeRecord Tree::Live(int n)
{
    NodeRecord node = Get(n);
    // Data record numbers start at 1, so 0 marks a node without an entry.
    if (node.data == 0)
        Fail("node " + std::to_string(n) + " is linked into the tree but holds no entry");
    return node;
}

NodeRecord Tree::Child(int parent, int child)
{
    Step();
    NodeRecord node = Live(child);
    // Checking the link back to the parent exposes a node that is reached from two places.
    if (node.parent != parent)
        Fail("node " + std::to_string(child) + " names " + std::to_string(node.parent) +
             " as its parent, not " + std::to_string(parent));
    return node;
}

NodeRecord Tree::Raw(int n)
{
    // Changes held by this command win over the file, so later reads in the same command see them.
    if (auto it = pending_.find(n); it != pending_.end())
        return it->second;
    if (n < 1)
        return BlankNode(key_length_);
    return DecodeNode(file_.Read(n), key_length_);
}

void Tree::WalkToEnd(int& current, NodeRecord& record, bool rightwards)
{
    for (;;) {
        const int child = rightwards ? record.right : record.left;
        if (child == 0)
            return;
        record = Child(current, child);
        // Moved on only after the read, since Child needs the old number as the parent.
        current = child;
    }
}

void Tree::Step()
{
    if (--steps_left_ < 0)
        Fail("its links form a cycle");
}

void Tree::Fail(const std::string& why)
{
    throw IndexFault("Index file " + file_.Name() + " is damaged: " + why);
}

void Tree::Flush()
{
    // Runs in ascending node order. Nothing reaches the file before this call.
    for (const auto& [n, node] : pending_)
        file_.Write(n, EncodeNode(node, key_length_));
    // Emptied so that a second flush does not write the same nodes again.
    pending_.clear();
}

Tree IndexManager::State::TreeOf(int n)
{
    OpenIndex& index = open[static_cast<size_t>(n)];
    return Tree(index.file, index.key_length, Word(NextRecordOffset(n)));
}

IndexCursor IndexManager::State::First(int n, bool leftwards)
{
    Tree tree = TreeOf(n);
    int current = 1;
    NodeRecord record = tree.Live(1);
    // The smallest key lies at the end of the left links from the root, the greatest at the end of
    // the right ones.
    tree.WalkToEnd(current, record, !leftwards);
    return {record.key, record.data, static_cast<int16_t>(current)};
}

IndexCursor IndexManager::State::Search(int n, bool exact, IndexCursor at)
{
    Tree tree = TreeOf(n);
    at.record = 0;
    at.node = 0;
    int current = 1;
    NodeRecord record = tree.Live(1);
    for (;;) {
        const int order = CompareKeys(record.key, at.key);
        if (order == 0)
            return {at.key, record.data, static_cast<int16_t>(current)};
        // A stored key greater than the one sought sends the search left: looking for "B" at node
        // "D" goes to the left child.
        const int child = order > 0 ? record.left : record.right;
        if (child == 0)
            break;
        record = tree.Child(current, child);
        current = child;
    }
    // An exact miss keeps the padded key, with record and node 0.
    if (exact)
        return at;
    // The node under which the key would be added: its nearest smaller or greater key.
    return {record.key, record.data, static_cast<int16_t>(current)};
}

IndexCursor IndexManager::State::Step(int n, bool forwards, const IndexCursor& from)
{
    Tree tree = TreeOf(n);
    if (from.node != 0) {
        int current = from.node;
        // Read without the checks of Live, because the position is the caller's and may no longer
        // hold an entry.
        NodeRecord record = tree.Raw(current);
        const std::string start = record.key;
        const int first_child = forwards ? record.right : record.left;
        if (first_child != 0) {
            // Down once towards the far side, then as far as possible towards the near one.
            record = tree.Child(current, first_child);
            current = first_child;
            tree.WalkToEnd(current, record, !forwards);
            return {record.key, record.data, static_cast<int16_t>(current)};
        }
        // With no child on that side, the neighbour is an ancestor. Going forwards from "M", the
        // right child of "F", itself the left child of "T", the climb passes "F" and stops at "T".
        // Backwards, an equal key also stops it.
        while (record.parent != 0) {
            const int parent = record.parent;
            // Climbing uses the same budget as descending, so parent links that form a ring end in
            // a fault.
            tree.Step();
            record = tree.Live(parent);
            current = parent;
            const int order = CompareKeys(record.key, start);
            if (forwards ? order > 0 : order <= 0)
                return {record.key, record.data, static_cast<int16_t>(current)};
        }
    }
    // The end of the index: a caller that came from an entry gets it back unchanged.
    if (from.record > 0 && from.node > 0)
        return from;
    // Without a valid starting entry the result is blank, and its node 0 reads as no entry.
    return {};
}

} // namespace zorbix
