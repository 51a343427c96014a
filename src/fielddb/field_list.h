// The field list: a ten-line window over a key index of the program database, with
// scrolling, a jump to a typed letter or name, and Enter to choose a field.
#pragma once

#include <optional>
#include <string>

#include "index/index_reader.h"
#include "platform/record_file.h"
#include "video/console.h"

namespace zorbix {

// Browses `index`; each line shows the name of the field record of `database` that its
// entry names. `search_answer` is the "?" dialog's text, kept between calls. Returns the
// entry chosen with Enter, its key being the field's name (16 characters); nullopt on Esc or
// when the index is empty (`index.Empty()`: no window was shown). Throws Fatal on a damaged
// index.
std::optional<IndexCursor> BrowseFields(Console& console, IndexReader& index,
                                        const RecordFile& database, std::string& search_answer);

} // namespace zorbix
