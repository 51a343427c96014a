/*
 * Turns the index commands into steps that give an entry or nullopt. Each method goes through Run,
 * which reads the end of the index from the node number that comes back.
 */
#include "index/index_reader.h"

namespace zorbix {

std::optional<IndexCursor> IndexReader::Run(IndexOp op, IndexCursor at)
{
    // Copied because `at` is moved into the command, and a step needs its starting node for the
    // comparison below.
    const IndexCursor from = at;
    at = indexes_.IndexCommand(op, n_, std::move(at));
    if (at.node == 0)
        return std::nullopt;
    // At the end of the index a step gives back the entry it started from.
    if ((op == IndexOp::Next || op == IndexOp::Prev) && at.node == from.node)
        return std::nullopt;
    return at;
}

std::optional<IndexCursor> IndexReader::First() { return Run(IndexOp::First, {}); }
std::optional<IndexCursor> IndexReader::Last() { return Run(IndexOp::Last, {}); }

std::optional<IndexCursor> IndexReader::Next(const IndexCursor& from)
{
    return Run(IndexOp::Next, from);
}

std::optional<IndexCursor> IndexReader::Prev(const IndexCursor& from)
{
    return Run(IndexOp::Prev, from);
}

std::optional<IndexCursor> IndexReader::Nearest(const std::string& key)
{
    // Gives nullopt only for an empty index.
    return Run(IndexOp::Search, {.key = key});
}

std::optional<IndexCursor> IndexReader::Find(const std::string& key)
{
    return Run(IndexOp::Exact, {.key = key});
}

} // namespace zorbix
