#include "editor/commands.h"

#include "fielddb/choose_file.h"
#include "video/cells.h"

namespace zorbix {
namespace {

constexpr int kDesignFg = 7, kDesignBg = 1;

bool Printable(uint8_t code) { return (code >= 32 && code <= 126) || (code >= 174 && code <= 253); }

// The line loses the character at `col` and gains a blank at column 80.
void DeleteAt(std::string& line, int col)
{
    line.erase(static_cast<size_t>(col - 1), 1);
    line += ' ';
}

bool HasPlaceholder(const std::string& line) { return line.find('\xDB') != std::string::npos; }

void ShowStatusLine(Program& p)
{
    EditorState& e = p.editor;
    const int n = p.field_map.At(e.row, e.col);
    e.on_field = n != 0;
    std::string indicator = e.on_field ? "F3 = Disp Info :" : std::string(11, ' ');
    if (e.draw_mode) {
        indicator = "Draw      ";
        if (e.draw_vertical)
            indicator += "Vert Line";
        if (e.draw_horizontal)
            indicator += "Horz Line";
        if (e.draw_box)
            indicator += "Box      ";
    }
    std::string name(17, ' ');
    if (e.on_field) {
        ReadFieldRecord(p, n);
        name = p.record.Name();
    }
    Screen& s = p.screen();
    pnc(s, std::string(80, ' '), 25, 1, 0, 7);
    pnc(s, " ESC = cmds Ins=" + e.insert_text + "  " + indicator + name, 25, 1, 0, 7);
    pnc(s, "Row = " + NumText(e.row) + " ", 25, 58, 0, 7);
    pnc(s, "Col = " + NumText(e.col) + " ", 25, 69, 0, 7);
}

void TypeCharacter(Program& p, uint8_t ch)
{
    EditorState& e = p.editor;
    if (p.field_map.At(e.row, e.col) != 0)
        return; // a placeholder cell cannot be typed over
    std::string& line = p.design[e.row];
    if (e.insert_text == "Off") {
        line[e.col - 1] = static_cast<char>(ch);
    } else {
        if (e.col == 1)
            line = static_cast<char>(ch) + line.substr(0, 79);
        else if (e.col == 80)
            line[79] = static_cast<char>(ch);
        else
            line = (line.substr(0, e.col - 1) + static_cast<char>(ch) + line.substr(e.col - 1))
                       .substr(0, 80);
        if (HasPlaceholder(line)) {
            for (int c = 80; c > e.col; --c) // cells col-79 move right; 80's value drops
                p.field_map.At(e.row, c) = p.field_map.At(e.row, c - 1);
            p.field_map.At(e.row, e.col) = 0;
            RecordFieldPositions(p);
        }
    }
    RedrawLine(p, e.row);
    ++e.col;
}

void DeleteCharacter(Program& p)
{
    EditorState& e = p.editor;
    if (p.field_map.At(e.row, e.col) != 0)
        return;
    std::string& line = p.design[e.row];
    DeleteAt(line, e.col);
    RedrawLine(p, e.row);
    if (HasPlaceholder(line)) {
        for (int c = e.col; c <= 79; ++c)
            p.field_map.At(e.row, c) = p.field_map.At(e.row, c + 1);
        p.field_map.At(e.row, 80) = 0;
        RecordFieldPositions(p);
    }
}

void ArrowMovement(EditorState& e, Key key)
{
    const bool across = !e.draw_mode || e.draw_box || e.draw_horizontal;
    const bool along = !e.draw_mode || e.draw_box || e.draw_vertical;
    if (key == kLeft && across)
        --e.col;
    else if (key == kRight && across)
        ++e.col;
    else if (key == kUp && along)
        --e.row;
    else if (key == kDown && along)
        ++e.row;
}

void TextKey(Program& p, Key key)
{
    EditorState& e = p.editor;
    if (key == kEnter) {
        if (e.draw_mode) {
            CompleteFigure(p);
        } else {
            ++e.row;
            e.col = 1;
        }
        return;
    }
    if (e.draw_mode)
        return;
    if (key == kBackspace) {
        p.design[e.row][e.col - 1] = ' ';
        RedrawLine(p, e.row);
        --e.col;
    } else if (key == kCtrlBackspace) {
        DeleteAt(p.design[e.row], e.col);
        RedrawLine(p, e.row);
    } else if (key == kTab) {
        e.col += 8;
    } else if (Printable(key.code)) {
        TypeCharacter(p, key.code);
    }
}

void Wrap(EditorState& e)
{
    if (e.row > 25)
        e.row = 1;
    else if (e.row < 1)
        e.row = 25;
    else if (e.col > 80)
        e.col = 1;
    else if (e.col < 1)
        e.col = 80;
}

// Keys of length 2 with a command of their own; arrows and Del are handled after.
void ExtendedKey(Program& p, Key key)
{
    EditorState& e = p.editor;
    if (key == kF1) {
        p.console.ShowCursor(false);
        CommandMenu(p);
    } else if (key == kF2) {
        p.console.ShowCursor(false);
        InsertField(p);
    } else if (key == kF3) {
        if (e.on_field)
            DisplayField(p);
    } else if (key == kF4) {
        if (e.on_field)
            DeleteField(p);
    } else if (key == kIns) {
        e.insert_text = e.insert_text == "Off" ? "On " : "Off";
    } else if (key == kDel) {
        DeleteCharacter(p);
    }
}

void ActOnKey(Program& p, Key key)
{
    EditorState& e = p.editor;
    if (key == kF8) {
        p.console.ShowCursor(false);
        ChooseCharacter(p);
    }
    if (key == kF8 || key == kF9)
        key = Char(e.selected_char); // the chosen character, typed like a key
    if (key == kEsc) {
        p.console.ShowCursor(false);
        ShowHelpBox(p);
    } else if (key.length == 2) {
        ExtendedKey(p, key);
        ArrowMovement(e, key);
    } else {
        TextKey(p, key);
    }
}

} // namespace

std::string NumText(int n) { return std::to_string(n); }

void RedrawLine(Program& p, int row)
{
    pnc(p.screen(), p.design[row], row, 1, kDesignFg, kDesignBg);
}

void ClearDesign(Program& p)
{
    for (int row = 1; row <= 25; ++row)
        p.design[row] = std::string(80, ' ');
    p.field_map.Clear(1, 1, 25, 80);
}

Key GetKey(Program& p)
{
    p.editor.key = p.console.ReadKey();
    return p.editor.key;
}

Input GetInput(Program& p)
{
    const Input input = p.console.ReadInput();
    if (!input.is_mouse)
        p.editor.key = input.key;
    return input;
}

void ReadFieldRecord(Program& p, int n)
{
    p.record = FieldRecord(p.files.database.IsOpen() ? p.files.database.Read(n) : std::string());
}

void WriteFieldRecord(Program& p, int n)
{
    if (p.files.database.IsOpen()) // no program database: there is no record to write
        p.files.database.Write(n, p.record.Bytes());
}

std::string OpenProgramDatabase(Program& p)
{
    const std::string& name = p.database_name;
    for (int n = 1; n <= 2; ++n) {
        p.files.indexes.IndexOpen(n, name);
        if (p.files.indexes.ErrorFlag() != 0) {
            std::string reason = p.files.indexes.ErrorText();
            if (reason.empty())
                reason = "Cannot open key index " + std::to_string(n) + " of " + name;
            p.files.CloseAll();
            return reason;
        }
    }
    try {
        p.files.database = RecordFile::Open(name, kFieldRecordLength, RecordFile::Mode::ReadWrite);
    } catch (const FileError& e) {
        p.files.CloseAll();
        return e.what();
    }
    return "";
}

void ReloadFieldTable(Program& p)
{
    if (p.files.database.IsOpen())
        LoadFieldTable(p.files.database, p.fields, p.field_map);
}

void EditScreen(Program& p)
{
    Console& console = p.console;
    console.ShowCursor(false);
    console.Cls();
    FillRegion(p.screen(), 1, 1, 25, 80, 32, 0, kDesignFg, kDesignBg);
    ClearDesign(p);
    p.editor = EditorState{}; // cursor 1,1, overwrite, not drawing, menus centred

    EditorState& e = p.editor;
    while (!e.change_program) {
        ShowStatusLine(p);
        console.Locate(e.row, e.col);
        console.ShowCursor(true);
        console.CursorShape(0, 15);
        const Input input = GetInput(p);
        try {
            if (input.is_mouse)
                MouseOnDesign(p, input.mouse);
            else
                ActOnKey(p, input.key);
        } catch (const FileError& error) {
            // A command's file work failed: say why; the design stays as it is.
            console.ShowCursor(false);
            NoticeBox(console, p.dg, error.what());
        }
        if (e.change_program)
            break;
        Wrap(e);
    }
}

} // namespace zorbix
