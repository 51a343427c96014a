// The keys of the design surface: one table of commands, each row its keys, its line of the
// Esc help box, when it applies, what it writes and the function it runs.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "editor/program.h"

namespace zorbix {

// When a row applies; the first row in the table whose key and condition match acts.
enum class When : uint8_t {
    Always,
    NotDrawing,     // text keys wait while a figure is being drawn
    OnField,        // the cursor on a placeholder cell
    Unmarked,       // not drawing and no block being marked: a block key starts one
    Marking,        // a block being marked: the key works on it
    MarkingByCtrlB, // marking started by Ctrl-B, where the plain arrows stretch the block
};

// What a row's command may write, as bits.
enum class Writes : uint8_t {
    Nothing = 0,
    Design = 1,          // design lines and the field map
    Records = 2,         // field records' positions
    RecordsInInsert = 4, // records only in insert mode, which pushes placeholders along
    Files = 8,           // screen files, BASIC source, the other programs' hand-over
    History = 16,        // undo and redo: what their step holds, and no step of their own
};
constexpr Writes operator|(Writes a, Writes b)
{
    return static_cast<Writes>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool Has(Writes set, Writes bit)
{
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(bit)) != 0;
}

using SurfaceHandler = void (*)(Program&, Key);

struct SurfaceCommand {
    std::array<Key, 4> keys; // none at all: any printable character
    const char* help;        // its line of the Esc help box, nullptr when the box has none
    When when;
    Writes writes;
    SurfaceHandler run;
};

// The table, in the order the rows are tried (and the help box lists its lines).
std::span<const SurfaceCommand> SurfaceCommands();
// The row that acts on `key` now, nullptr when none does (the key is then ignored).
const SurfaceCommand* SurfaceCommandFor(const Surface& surface, Key key);
// Whether the row works on a marked block: any other row ends the marking before it acts.
bool KeepsMarking(const SurfaceCommand& command);
// Keys that only the design surface takes: the block keys no other row lists, and the
// modified arrows. Other readers get the plain arrow or no key.
std::span<const Key> SurfaceOnlyKeys();
// The help box's lines of the function keys, from the rows, in their order.
std::vector<std::string> SurfaceHelpLines();
// Esc's help box: the function keys' lines, until any key.
void ShowHelpBox(Console& console);
// Does what `key` does on the design surface: its row's command, inside an undo step unless
// it is undo or redo itself. The cursor may be left off the surface by one step: the editor
// loop wraps it.
void ActOnKey(Program& p, Key key);

} // namespace zorbix
