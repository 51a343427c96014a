// What the recfield subcommands share: the index commands that throw on damage and the
// balanced building of a fresh index pair.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "index/index_manager.h"
#include "recfield/recfield_lib.h"

namespace zorbix {

using KeyList = std::vector<std::pair<std::string, int16_t>>;

// Opens indexes 1 and 2 of a database; throws with the manager's reason.
void OpenIndexes(IndexManager& indexes, const std::string& fld_name);
// One index command; throws RecfieldError when the index is damaged.
void Command(IndexManager& indexes, IndexOp op, int n, std::string& key, int16_t& record_number,
             int16_t& node);
// Adds (key, record_number) to index n; throws when the index refuses it.
void AddKey(IndexManager& indexes, int n, const std::string& key, int16_t record_number);
// Makes indexes 1 and 2 of `base` empty and adds the keys, median first, so the trees come
// out balanced. The node files must hold nothing behind what is written.
void BuildIndexes(IndexManager& indexes, const std::string& base, KeyList program_keys,
                  KeyList name_keys);
// The base path of a database name: its folder part and base ("demo/SAMPLE").
std::string BasePath(const std::string& name);

} // namespace zorbix
