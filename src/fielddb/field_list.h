// The field list: a ten-line window over a key index of the program database, with
// scrolling, a jump to a typed letter or name, and Enter to choose a field.
#pragma once

#include <cstdint>
#include <string>

#include "formats/field_record.h"
#include "index/index_manager.h"
#include "platform/record_file.h"
#include "video/console.h"

namespace zorbix {

// Browses index `index_number` of `indexes`; each line shown reads its field record from
// `database` into `record`. `search_answer` is the "?" dialog's text, kept between calls.
// key, record_number and node are the working variables of every index command issued.
// exit_code 0: the index is empty, no window was shown; 1: Esc, key empty and record_number
// and node 0; 2: Enter on a line holding an entry, whose name (16 characters), record
// number and node come back. Throws Fatal on a damaged index.
void BrowseFields(Console& console, IndexManager& indexes, const RecordFile& database,
                  FieldRecord& record, std::string& search_answer, int index_number,
                  std::string& key, int16_t& record_number, int16_t& node, int& exit_code);

} // namespace zorbix
