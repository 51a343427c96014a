// The keys of the design surface: one table from key to handler.
#pragma once

#include "editor/program.h"

namespace zorbix {

using KeyHandler = void (*)(Program&);

struct KeyAction {
    Key key;
    KeyHandler handler;
};

// Does what `key` does on the design surface; keys without an entry type themselves when
// they are printable and are ignored otherwise. The cursor may be left off the surface by
// one step: the editor loop wraps it.
void ActOnKey(Program& p, Key key);

} // namespace zorbix
