// The tokenizer of item strings as the menus of the family split them: one token a call.
#pragma once

#include <cstddef>
#include <string>

namespace zorbix {

// NextToken's remembered string and 1-based position; lives for the whole run.
struct Tokenizer {
    std::string text;
    size_t position = 1;
};

// A non-empty `text` restarts the tokenizer on it; an empty one continues. Returns the next
// run of characters not in `delimiters`, or "" when none is left.
std::string NextToken(Tokenizer& state, const std::string& text, const std::string& delimiters);

} // namespace zorbix
