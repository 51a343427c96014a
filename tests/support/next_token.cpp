/*
 * Cuts a remembered string into tokens, carrying the position from call to call in the caller's
 * state.
 */
#include "support/next_token.h"

namespace zorbix {

std::string NextToken(Tokenizer& state, const std::string& text, const std::string& delimiters)
{
    if (!text.empty()) {
        state.text = text;
        state.position = 1;
    }
    const std::string& s = state.text;
    auto is_delimiter = [&](size_t pos) {
        return delimiters.find(s[pos - 1]) != std::string::npos;
    };
    size_t pos = state.position; // 1-based
    while (pos <= s.size() && is_delimiter(pos))
        ++pos;
    if (pos > s.size())
        return ""; // nothing left; the position stays where it was
    const size_t start = pos;
    while (pos <= s.size() && !is_delimiter(pos))
        ++pos;
    // Rests on the delimiter that ended the token: in "ab,cd" split at commas, "ab" leaves 3, and
    // the next call skips the comma.
    state.position = pos;
    return s.substr(start - 1, pos - start);
}

} // namespace zorbix
