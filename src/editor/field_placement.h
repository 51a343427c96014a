// The placement rule between the design, its field map and the program database's records,
// as the editor's commands keep it and try mode, F3 and the recovery read it.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/design.h"
#include "formats/screen_check.h"
#include "platform/record_file.h"

namespace zorbix {

// The in-use records of `database` (none when it is not open) with their numbers.
std::vector<NumberedRecord> NumberedFields(const RecordFile& database);
// What breaks the rule (CheckFieldPlacement) for this design and map and these records.
std::vector<Finding> PlacementProblems(const Design& design,
                                       const std::vector<NumberedRecord>& fields);
std::vector<Finding> PlacementProblems(const Design& design, const RecordFile& database);
// Whether field n's placeholder is as its record gives it: no finding names it.
bool PlacementSound(const std::vector<Finding>& problems, int16_t n);
// The fields with a plain block (no field's) right after their placeholder's last cell: in
// the screen file it reads as part of that placeholder. One entry per such block.
std::vector<int16_t> JoinedFields(const Design& design);
// What a command that would make such a block says, the field's name after it.
inline constexpr char kJoinedNotice[] =
    "Nothing was changed: a block would join the placeholder of ";

// What is left of field n's placeholder goes from the design: its blocks blank, its map
// cells empty. Its record is the caller's to write.
void TakeOffDesign(Design& design, int16_t n);

} // namespace zorbix
