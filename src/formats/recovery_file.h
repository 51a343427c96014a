// The recovery file's bytes: an unsaved design with the folder and database it belongs to,
// and a checksum, so that a file cut short or changed by hand is never offered back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/layout.h"

namespace zorbix {

// The design with the positions of 32,767 fields fits; larger files are not ours.
constexpr size_t kRecoveryLimit = 262144;

// A field record's Row Pos and Col Pos as the design being kept had them: 4 bytes as stored.
struct RecoveredPosition {
    int16_t record = 0;
    std::string bytes;
    bool operator==(const RecoveredPosition&) const = default;
};

struct RecoveredDesign {
    std::string folder, database;
    DesignLines lines; // 1-25 of 80 characters; 0 empty
    // The fields' places that go with the lines; files of the first version hold none.
    bool with_positions = false;
    std::vector<RecoveredPosition> positions;
};
std::string EncodeRecovery(const RecoveredDesign& design);
// Nothing when the bytes are not a whole, unchanged recovery file, or name a record twice.
std::optional<RecoveredDesign> DecodeRecovery(const std::string& bytes);
// Whether 4 position bytes hold a place as a field record keeps it: Row Pos 1-25 and Col
// Pos 1-80 in decimal text, left-aligned and blank-padded ("7 20", "1280"), or "0 0 ", not
// on the design.
bool IsPositionText(std::string_view bytes);

} // namespace zorbix
