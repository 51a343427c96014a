// Reading a key index in key order, one entry at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "index/index_manager.h"

namespace zorbix {

// Index n of `indexes`, which must stay open while the reader is used. Each step returns
// the entry it reaches, or nullopt when there is none: the index is empty, or the end in
// that direction is reached. From an entry whose record number is not positive (only a
// damaged index holds one) the end is no entry at all. Throws IndexFault.
class IndexReader {
  public:
    IndexReader(IndexManager& indexes, int n) : indexes_(indexes), n_(n) {}

    bool Empty() const { return indexes_.IndexStatus(n_) == 0; }
    std::optional<IndexCursor> First();
    std::optional<IndexCursor> Last();
    std::optional<IndexCursor> Next(const IndexCursor& from);
    std::optional<IndexCursor> Prev(const IndexCursor& from);
    // The entry with `key` (cut or blank-padded to the key length), else the one under
    // which it would be added: a nearest smaller or greater key.
    std::optional<IndexCursor> Nearest(const std::string& key);
    // The entry with exactly `key`.
    std::optional<IndexCursor> Find(const std::string& key);

  private:
    std::optional<IndexCursor> Run(IndexOp op, IndexCursor at);

    IndexManager& indexes_;
    int n_;
};

} // namespace zorbix
