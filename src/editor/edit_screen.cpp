#include "editor/edit_screen.h"

#include "editor/block_keys.h"
#include "editor/design_mouse.h"
#include "editor/program_database.h"
#include "editor/recovery.h"
#include "editor/surface_keys.h"
#include "editor/undo_redo.h"
#include "ui/notice_box.h"
#include "video/cells.h"

namespace zorbix {
namespace {

void ShowStatusLine(Program& p)
{
    Surface& e = p.editor;
    const int n = p.design.FieldAt(e.row, e.col);
    e.on_field = n != 0;
    std::string indicator = e.on_field ? "F3 = Disp Info :" : std::string(11, ' ');
    if (e.drawing.Any()) {
        indicator = "Draw      ";
        if (e.drawing.Has(FigureKind::VerticalLine))
            indicator += "Vert Line";
        if (e.drawing.Has(FigureKind::HorizontalLine))
            indicator += "Horz Line";
        if (e.drawing.Has(FigureKind::Box))
            indicator += "Box      ";
    }
    std::string name(17, ' ');
    if (e.on_field)
        name = ReadFieldRecord(p.files.database, n).Name();
    const std::string insert_text = e.insert_mode ? "On " : "Off";
    Screen& s = p.screen();
    pnc(s, std::string(80, ' '), 25, 1, 0, 7);
    pnc(s, " ESC = cmds Ins=" + insert_text + "  " + indicator + name, 25, 1, 0, 7);
    pnc(s, "Row = " + std::to_string(e.row) + " ", 25, 58, 0, 7);
    pnc(s, "Col = " + std::to_string(e.col) + " ", 25, 69, 0, 7);
    // A marked block's size where no other text stands, a blank before "Row": a field name
    // ends at column 53, so only a size of five characters ("10x10") can cover its end.
    const std::string size = BlockSizeText(p.editor, p.design);
    if (!size.empty())
        pnc(s, size, 25, 57 - static_cast<int>(size.size()), 0, 7);
}

// The design surface takes its own keys while it waits; no other reader does.
struct SurfaceKeysOn {
    explicit SurfaceKeysOn(Keyboard& k) : keyboard(k) { keyboard.TakeOwnKeys(true); }
    ~SurfaceKeysOn() { keyboard.TakeOwnKeys(false); }
    SurfaceKeysOn(const SurfaceKeysOn&) = delete;
    SurfaceKeysOn& operator=(const SurfaceKeysOn&) = delete;
    Keyboard& keyboard;
};

// One step past an edge comes back at the other side.
void Wrap(Surface& e)
{
    if (e.row > kDesignRows)
        e.row = 1;
    else if (e.row < 1)
        e.row = kDesignRows;
    else if (e.col > kDesignCols)
        e.col = 1;
    else if (e.col < 1)
        e.col = kDesignCols;
}

} // namespace

void ShowingFileErrors(Session& p, const std::function<void()>& work)
{
    try {
        work();
    } catch (const FileError& error) {
        p.console.ShowCursor(false);
        NoticeBox(p.console, error.what());
    }
}

void HandleKey(Program& p, Key key)
{
    ShowingFileErrors(p, [&] { ActOnKey(p, key); });
}

void HandleMouse(Program& p, const Mouse& mouse)
{
    // a step of its own for undo, as a key that is no typing
    ShowingFileErrors(p, [&] {
        TrackKey(p, Key{}, [&] {
            if (!BlockMouse(p.editor, mouse))
                MouseOnDesign(p, mouse);
        });
    });
}

void TakeSurfaceKeys(Keyboard& keyboard) { keyboard.OwnKeys(SurfaceOnlyKeys()); }

EditorEnd EditScreen(Program& p)
{
    Console& console = p.console;
    TakeSurfaceKeys(console.keyboard);
    console.ShowCursor(false);
    console.Cls();
    FillRegion(p.screen(), 1, 1, 25, 80, 32, 0, kDesignFg, kDesignBg);
    ClearDesign(p);
    p.editor = Surface{}; // cursor 1,1, overwrite, not drawing, menus centred
    StartChanges(p);
    const KeepUnsavedWork keep(p);

    Surface& e = p.editor;
    while (!e.end) {
        ShowStatusLine(p);
        ShowBlock(p);
        console.Locate(e.row, e.col);
        console.ShowCursor(true);
        console.CursorShape(0, 15);
        const Input input = [&] {
            const SurfaceKeysOn block_keys(console.keyboard);
            return WaitForInput(p);
        }();
        if (input.is_mouse)
            HandleMouse(p, input.mouse);
        else
            HandleKey(p, input.key);
        if (e.end)
            break;
        Wrap(e);
    }
    return *e.end;
}

} // namespace zorbix
