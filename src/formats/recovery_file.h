// The recovery file's bytes: an unsaved design with the folder and database it belongs to,
// and a checksum, so that a file cut short or changed by hand is never offered back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "formats/layout.h"

namespace zorbix {

constexpr size_t kRecoveryLimit = 65536; // larger files are not ours

struct RecoveredDesign {
    std::string folder, database;
    DesignLines lines; // 1-25 of 80 characters; 0 empty
};
std::string EncodeRecovery(const RecoveredDesign& design);
// Nothing when the bytes are not a whole, unchanged recovery file.
std::optional<RecoveredDesign> DecodeRecovery(const std::string& bytes);

} // namespace zorbix
