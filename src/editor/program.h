// The session: the design, the open program database with its field table, the history
// and what lasts the whole run. One instance, made by main, passed by reference.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "editor/block.h"
#include "editor/design.h"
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
    bool arrows_stretch = false; // started by Ctrl-B: the plain arrows stretch it too
    bool button_on_surface = false; // the left button went down on rows 1-24: a drag marks
};

// The editor's own state, reset each time EditScreen starts.
struct EditorState {
    int row = 1, col = 1;     // the cursor, 1-25 and 1-80 between keys
    bool insert_mode = false; // typing pushes the line right instead of overwriting
    bool draw_mode = false;
    bool draw_box = false, draw_vertical = false, draw_horizontal = false;
    int anchor_row = 0, anchor_col = 0;
    uint8_t selected_char = 32; // chosen with F8, typed by F9
    bool on_field = false;
    int menu_row = 0, menu_col = 0; // where the command menus open
    Key key;
    bool change_program = false; // "Change Progran": EditScreen returns
    bool to_dos = false;         // "To DOS", the files closed: EditScreen returns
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

struct Program {
    // Hands the design surface's own keys down to the keyboard.
    explicit Program(Console& a_console);

    Console& console;
    Screen& screen() { return console.screen; }

    Design design;             // the design lines and the field map
    FieldTable fields;         // with the field count
    std::string database_name; // e.g. "SAMPLE.FLD"
    std::string base_name;     // e.g. "SAMPLE"
    OpenFiles files;

    EditorState editor;
    DesignChanges changes;     // undo, redo and the recovery of unsaved work
    std::string search_answer; // the field list's "?" search, kept for the run
    std::string sub_title;     // Gen Sub's title, kept for the run
};

} // namespace zorbix
