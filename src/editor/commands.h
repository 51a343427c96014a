// The editor's commands, each reached from a key or a menu item of EditScreen.
#pragma once

#include "editor/program.h"

namespace zorbix {

// Editor loop and design model.
void EditScreen(Program& p);
void ClearDesign(Program& p);
Key GetKey(Program& p);
// As GetKey, or a mouse report.
Input GetInput(Program& p);
// A mouse report on the design surface.
void MouseOnDesign(Program& p, const Mouse& mouse);
std::string NumText(int n);
// Writes design line `row` to the screen in the design colours.
void RedrawLine(Program& p, int row);
// Reads field record n into the field record buffer (zero bytes when none).
void ReadFieldRecord(Program& p, int n);
// Writes the field record buffer back as record n of the program database.
void WriteFieldRecord(Program& p, int n);
// Opens key indexes 1 and 2 and the field file of p.database_name for reading and writing.
// Returns why it failed, with every file closed, or "". Nothing is created.
std::string OpenProgramDatabase(Program& p);
// Reloads the field table and the field map from the program database.
void ReloadFieldTable(Program& p);
// Field records get the positions their placeholders have in the field map.
void RecordFieldPositions(Program& p);

// Esc and F1: the help box and the two-level command menu.
void ShowHelpBox(Program& p);
void CommandMenu(Program& p);

// F2, F3, F4 and Default Screen.
void InsertField(Program& p);
void DisplayField(Program& p);
void DeleteField(Program& p);
void DefaultScreen(Program& p);

// Draw menu, Enter in draw mode, F8.
void StartDraw(Program& p, int kind); // 1 box, 2 vertical line, 3 horizontal line
void CompleteFigure(Program& p);
void ChooseCharacter(Program& p);

// Edit menu commands 1-8.
void EditCommand(Program& p, int command);

// File menu: screen files and SUB source.
void LoadScreen(Program& p);
void SaveScreen(Program& p);
// Writes design lines 1-25 as records 1-25 of name + ".SCR", keeping what lies beyond;
// throws FileError.
void WriteScreenLines(Program& p, const std::string& name);
void GenSub(Program& p);

} // namespace zorbix
