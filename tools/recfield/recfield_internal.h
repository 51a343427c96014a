// What the recfield subcommands share: opening and adding to the key indexes and the
// balanced building of a fresh index pair.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "index/index_manager.h"
#include "recfield/recfield_lib.h"

namespace zorbix {

using KeyList = std::vector<std::pair<std::string, int16_t>>;

// Opens indexes 1 and 2 of a database; throws IndexFault saying why one cannot be opened.
void OpenIndexes(IndexManager& indexes, const std::string& fld_name);
// Adds (key, record_number) to index n; throws when the index refuses it.
void AddKey(IndexManager& indexes, int n, const std::string& key, int16_t record_number);
// Makes indexes 1 and 2 of `base` empty and adds the keys, median first, so the trees come
// out balanced. The node files must hold nothing behind what is written.
void BuildIndexes(IndexManager& indexes, const std::string& base, KeyList program_keys,
                  KeyList name_keys);
// The base path of a database name: its folder part and base ("demo/SAMPLE").
std::string BasePath(const std::string& name);

} // namespace zorbix
