// The program in three parts: the session (the terminal, the open files, the names and what
// lasts the run), the document (the design, its field table and its history) and the surface
// (the cursor, a block being marked, the figures being drawn, how the editor ends). One
// instance, made by main; a routine takes the part it works on.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "editor/block.h"
#include "editor/design.h"
#include "editor/figure.h"
#include "editor/history.h"
#include "fielddb/field_table.h"
#include "index/index_manager.h"
#include "platform/record_file.h"
#include "ui/menu.h"
#include "video/console.h"

namespace zorbix {

// A block being marked: from the anchor to the cursor, its far corner.
struct BlockMarking {
    bool active = false;
    int anchor_row = 0, anchor_col = 0;
    bool arrows_stretch = false;    // started by Ctrl-B: the plain arrows stretch it too
    bool button_on_surface = false; // the left button went down on rows 1-24: a drag marks
};

enum class EditorEnd { ChangeProgram, ToDos };

// The design surface's own state, reset each time EditScreen starts.
struct Surface {
    int row = 1, col = 1;               // the cursor, 1-25 and 1-80 between keys
    bool insert_mode = false;           // typing pushes the line right instead of overwriting
    Figures drawing;                    // none: not drawing
    int anchor_row = 0, anchor_col = 0; // where the figures being drawn start
    uint8_t selected_char = 32;         // chosen with F8, typed by F9
    bool on_field = false;
    int menu_row = 0, menu_col = 0; // where the command menus open
    Key key;
    std::optional<EditorEnd> end; // "Change Progran", or "To DOS" with the files closed
    BlockMarking marking;
    std::optional<BlockRect> shown_block; // drawn in reverse colours over the design
    Clip clip;                            // the last block copied or cut
};

// The program database's open files. Closing is always all of them together.
struct OpenFiles {
    RecordFile database;                              // the .FLD file, 135-byte records
    IndexManager indexes{IndexManager::Access::Read}; // this program only reads them
    void CloseAll()
    {
        database.Close();
        indexes.CloseAll();
    }
};

// The terminal, the open program database and what lasts the whole run.
struct Session {
    explicit Session(Console& a_console) : console(a_console) {}

    Console& console;
    Screen& screen() { return console.screen; }

    std::string database_name; // e.g. "SAMPLE.FLD"
    std::string base_name;     // e.g. "SAMPLE"
    OpenFiles files;
    std::string search_answer; // the field list's "?" search, kept for the run
    std::string sub_title;     // Gen Sub's title, kept for the run
};

// The design being made: its lines and field map, its fields and its history.
struct Document {
    Design design;         // the design lines and the field map
    FieldTable fields;     // with the field count
    DesignChanges changes; // undo, redo and the recovery of unsaved work
};

struct Program : Session, Document {
    explicit Program(Console& a_console) : Session{a_console} {}

    Surface editor;
};

} // namespace zorbix
