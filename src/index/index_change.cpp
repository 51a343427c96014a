// The two commands that change a tree: add and delete. Their writes are held by the Tree
// until every read has succeeded, then go out with the directory record.
#include "index/index_state.h"

namespace zorbix {
namespace {

// One delete: the tree, the counters it changes and the node taken out.
struct Deletion {
    Tree& tree;
    int key_length;
    int count, free_head;
    int x;

    // The record r becomes the head of the free chain.
    void Release(int r)
    {
        NodeRecord blank = BlankNode(key_length);
        --count;
        blank.link = static_cast<int16_t>(free_head);
        tree.Put(r, blank);
        free_head = r;
    }
    // Hangs the subtree `sub` (a child of x) under the greatest node of the subtree `from`.
    void HangRight(int from, int sub)
    {
        int current = from;
        NodeRecord record = tree.Get(from);
        tree.WalkToEnd(current, record, true);
        record.right = static_cast<int16_t>(sub);
        tree.Put(current, record);
        NodeRecord moved = tree.Child(x, sub);
        moved.parent = static_cast<int16_t>(current);
        tree.Put(sub, moved);
    }
    // The root stays in record 1: its child's entry is copied there.
    void RemoveRoot(int lc, int rc)
    {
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
            HangRight(1, rc);
        Release(up);
    }
    // A node below the root: its parent takes its left subtree, or its only child.
    void RemoveInner(int lc, int rc, int pa)
    {
        NodeRecord above = tree.Live(pa);
        if (above.left != x && above.right != x)
            tree.Fail("node " + std::to_string(x) + " names " + std::to_string(pa) +
                      " as its parent, which does not link to it");
        int16_t& side = above.left == x ? above.left : above.right;
        if (lc != 0 && rc != 0) {
            NodeRecord left = tree.Child(x, lc);
            left.parent = static_cast<int16_t>(pa);
            tree.Put(lc, left);
            HangRight(lc, rc);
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
        Release(x);
    }
};

} // namespace

int16_t IndexManager::State::Add(int n, std::string& key, int16_t record_number)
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
    if (status < 0)
        return static_cast<int16_t>(status); // refused, nothing changed
    key.resize(static_cast<size_t>(index.key_length), ' ');

    Tree tree = TreeOf(n);
    int parent = 1;
    bool go_left = false;
    NodeRecord record = tree.Get(1);
    const bool empty = record.data == 0;
    if (empty != (count == 0))
        tree.Fail("node 1 does not agree with the key count " + std::to_string(count));
    while (!empty) {
        go_left = CompareKeys(record.key, key) > 0; // equal keys go to the right
        const int child = go_left ? record.left : record.right;
        if (child == 0)
            break;
        record = tree.Child(parent, child);
        parent = child;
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
    return 1;
}

IndexCursor IndexManager::State::Delete(int n, IndexCursor at)
{
    if (at.record < 1 || at.node < 1) {
        at.record = 0;
        at.node = 0;
        return at;
    }
    Tree tree = TreeOf(n);
    const int key_length = open[static_cast<size_t>(n)].key_length;
    const int x = at.node;
    // A record at or past the next record is not in the tree, whatever an earlier tree left
    // in it: the node file is not shortened when an index is created anew.
    at.node = 1;
    if (x != 1 && x >= Word(NextRecordOffset(n)))
        return at;
    const NodeRecord removed = x == 1 ? tree.Live(1) : tree.Raw(x);
    if (removed.parent == 0 && x != 1)
        return at; // not in the tree: nothing changes
    if (removed.data == 0)
        tree.Fail("node " + std::to_string(x) + " names a parent but holds no entry");
    if (x == 1 && removed.left == 0 && removed.right == 0) {
        Recreate(n);
        return at;
    }
    Deletion d{tree, key_length, Word(KeyCountOffset(n)), Word(FreeHeadOffset(n)), x};
    if (x == 1)
        d.RemoveRoot(removed.left, removed.right);
    else
        d.RemoveInner(removed.left, removed.right, removed.parent);
    tree.Flush();
    SetWord(directory, KeyCountOffset(n), d.count);
    SetWord(directory, FreeHeadOffset(n), d.free_head);
    WriteDirectory();
    return at;
}

} // namespace zorbix
