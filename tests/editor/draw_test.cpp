/*
 * Tests drawing boxes and lines on a text design and choosing a character from a list, in two
 * ways. Some cases call the draw routines directly on a blank design that is already shown: the
 * fixture queues the keys first, since the routines read the keyboard themselves, starts a figure
 * at the cursor, moves the cursor and completes the figure through a style list. Others feed a key
 * script to the whole editor and start figures from numbered hooks. The direct cases mostly keep a
 * separate copy of the expected lines and compare design and screen with it at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "editor/draw.h"
#include "editor/edit_screen.h"
#include "editor/undo_redo.h"
#include "support/editor_harness.h"
#include "video/cells.h"

namespace zorbix {
namespace {

using test::Harness;
using test::SameCells;
using test::Text;

constexpr FigureKind kBoxKind = FigureKind::Box, kVerticalKind = FigureKind::VerticalLine,
                     kHorizontalKind = FigureKind::HorizontalLine;

// A blank design shown as the editor shows it, for calling the draw routines directly.
struct ShownDesign : Harness {
    ShownDesign()
    {
        // The surface is painted by hand because ClearDesign blanks the design and its field map
        // but leaves the screen as it was.
        FillRegion(screen, 1, 1, 25, 80, 32, 0, 7, 1);
        ClearDesign(program);
        for (int row = 1; row <= 25; ++row)
            expected[row] = program.design.Line(row);
    }
    // Sets design line `row` (and its expected text) and shows it.
    void SetLine(int row, const std::string& text)
    {
        program.design.SetLine(row, text);
        expected[row] = text;
        RedrawLine(program, row);
    }
    // Changes the expected text alone, not the design or the screen, so a test states its result
    // apart from the code under test. Columns count from 1, hence col - 1; the row must already
    // hold its 80 characters, as the index is not checked.
    void Put(int row, int col, uint8_t ch)
    {
        expected[row][static_cast<size_t>(col - 1)] = static_cast<char>(ch);
    }
    // Keys that pick list item `item` and press Enter.
    void Pick(int item)
    {
        // The list opens on its first item, so item 1 needs just Enter and item 3 needs Down,
        // Down, Enter. A number beyond the list's length simply queues more Downs.
        for (int i = 1; i < item; ++i)
            keys.Push(kDown);
        keys.Push(kEnter);
    }
    // Queues the answer before the call, because StartDraw reads the keyboard itself and the
    // script must already hold the 'y'. The cursor set here becomes the figure's anchor.
    void Start(FigureKind kind, int row, int col)
    {
        program.editor.row = row;
        program.editor.col = col;
        keys.Push(Char('y'));
        StartDraw(program, kind);
    }
    // Completes at (row, col) choosing `item`; the lists leave only the figure behind.
    void Complete(int row, int col, std::initializer_list<int> items)
    {
        program.editor.row = row;
        program.editor.col = col;
        for (int item : items)
            Pick(item);
        CompleteFigure(program);
        // Leftover keys would mean that a list did not open or closed too early.
        EXPECT_EQ(keys.Left(), 0u);
    }
    // The design holds the expected lines, the screen shows them, draw mode is over.
    void Check()
    {
        test::ExpectDesignShown(program, before, screen, expected);
        EXPECT_FALSE(program.editor.drawing.Any());
        EXPECT_FALSE(program.editor.drawing.Has(FigureKind::Box) || program.editor.drawing.Has(FigureKind::VerticalLine) ||
                     program.editor.drawing.Has(FigureKind::HorizontalLine));
    }
    // Call it after the last SetLine and before Start; a later SetLine would change the screen
    // without changing this copy.
    void Snapshot() { before = screen; }

    // Has 26 entries so that design rows 1 to 25 index it directly.
    std::array<std::string, 26> expected;
    Screen before;
};

TEST(StartDraw, AsksAndSetsTheAnchorOnYes)
{
    struct Case {
        FigureKind kind;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {kBoxKind, "To draw a box, move to the opposite", "corner and press return, continue?"},
        {kVerticalKind, "To draw a line, move to the opposite", "end and press return, continue?"},
        {kHorizontalKind, "To draw a line, move to the opposite",
         "end and press return, continue?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ShownDesign d;
        d.Snapshot();
        std::string shown;
        // The question is gone again when StartDraw returns, so its text is caught from the screen
        // handed over at the key read.
        d.keys.on_read = [&](const Screen& s) { shown = test::ScreenDump(s); };
        d.Start(c.kind, 7, 33);
        EXPECT_NE(shown.find(c.line1), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.line2), std::string::npos);
        EXPECT_NE(shown.find("Y/N"), std::string::npos);
        EXPECT_TRUE(SameCells(d.before, d.screen));
        const Surface& e = d.program.editor;
        EXPECT_TRUE(e.drawing.Any());
        EXPECT_EQ(e.drawing.Has(FigureKind::Box), c.kind == kBoxKind);
        EXPECT_EQ(e.drawing.Has(FigureKind::VerticalLine), c.kind == kVerticalKind);
        EXPECT_EQ(e.drawing.Has(FigureKind::HorizontalLine), c.kind == kHorizontalKind);
        EXPECT_EQ(e.anchor_row, 7);
        EXPECT_EQ(e.anchor_col, 33);
    }
}

TEST(StartDraw, NoChangesNothing)
{
    ShownDesign d;
    d.Snapshot();
    // Row 4 makes a wrong anchor visible: were the anchor stored before the answer, anchor_row
    // would read 4 and not 0.
    d.program.editor.row = 4;
    d.keys.Script({Char('x'), kF1, Char('n')}); // only Y and N answer
    StartDraw(d.program, kBoxKind);
    EXPECT_EQ(d.keys.Left(), 0u);
    EXPECT_TRUE(SameCells(d.before, d.screen));
    EXPECT_FALSE(d.program.editor.drawing.Any());
    EXPECT_FALSE(d.program.editor.drawing.Has(FigureKind::Box));
    EXPECT_EQ(d.program.editor.anchor_row, 0);
}

TEST(CompleteFigure, BoxStyles)
{
    struct Case {
        int item;
        uint8_t tl, tr, bl, br, side, edge;
    };
    const Case cases[] = {
        {1, 218, 191, 192, 217, 179, 196}, {2, 213, 184, 212, 190, 179, 205},
        {3, 214, 183, 211, 189, 186, 196}, {4, 201, 187, 200, 188, 186, 205},
        {5, 32, 32, 32, 32, 32, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ShownDesign d;
        for (int row = 1; row <= 24; ++row) // something to draw over, inside and out
            d.SetLine(row, std::string(80, 'x'));
        d.Snapshot();
        d.Start(kBoxKind, 6, 12); // from the bottom-right corner back to the top-left
        // The anchor is (6, 12) and the cursor ends at (3, 5), so the corners must be put in order
        // before drawing: rows 3 to 6, columns 5 to 12.
        d.Complete(3, 5, {c.item});
        for (int col = 6; col <= 11; ++col) {
            d.Put(3, col, c.edge);
            d.Put(6, col, c.edge);
        }
        for (int row = 4; row <= 5; ++row) {
            d.Put(row, 5, c.side);
            d.Put(row, 12, c.side);
        }
        d.Put(3, 5, c.tl);
        d.Put(3, 12, c.tr);
        d.Put(6, 5, c.bl);
        d.Put(6, 12, c.br);
        d.Check();
        EXPECT_EQ(d.program.editor.row, 3); // the cursor does not move
        EXPECT_EQ(d.program.editor.col, 5);
    }
}

TEST(CompleteFigure, LineStyles)
{
    struct Case {
        FigureKind kind;
        int item;
        uint8_t ch;
    };
    const Case cases[] = {
        {kHorizontalKind, 1, 196}, {kHorizontalKind, 2, 205}, {kHorizontalKind, 3, '-'},
        {kHorizontalKind, 4, '_'}, {kHorizontalKind, 5, '='}, {kHorizontalKind, 6, ' '},
        {kVerticalKind, 1, 179},   {kVerticalKind, 2, 186},   {kVerticalKind, 3, '|'},
        {kVerticalKind, 4, ' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << static_cast<int>(c.kind) << " item " << c.item);
        ShownDesign d;
        for (int row = 1; row <= 24; ++row)
            d.SetLine(row, std::string(80, 'x'));
        d.Snapshot();
        if (c.kind == kHorizontalKind) {
            d.Start(c.kind, 9, 70);
            d.Complete(9, 61, {c.item});
            for (int col = 61; col <= 70; ++col)
                d.Put(9, col, c.ch);
        } else {
            d.Start(c.kind, 4, 80);
            d.Complete(12, 80, {c.item});
            for (int row = 4; row <= 12; ++row)
                d.Put(row, 80, c.ch);
        }
        d.Check();
    }
}

TEST(CompleteFigure, ListsShowTheStylesInBlackOnWhite)
{
    struct Case {
        FigureKind kind;
        std::string first_item;
        int items;
        int row, col; // where the list shows its first item
    };
    const Case cases[] = {
        {kHorizontalKind, "\xC4\xC4\xC4\xC4\xC4", 6, 11, 38},
        {kVerticalKind, "\xB3", 4, 12, 39},
        {kBoxKind, "\xDA\xC4\xBF", 5, 12, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ShownDesign d;
        d.Start(c.kind, 2, 2);
        Screen shown;
        // Set after Start so that the Y/N question is not captured. Item 1 needs a single key, so
        // the one screen kept is the list as it opened.
        d.keys.on_read = [&](const Screen& s) { shown = s; };
        d.Complete(2, 2, {1});
        EXPECT_NE(test::ScreenDump(shown).find("Select From List and Press Enter"),
                  std::string::npos);
        const int width = static_cast<int>(c.first_item.size());
        EXPECT_EQ(Text(shown, c.row, c.col, width), c.first_item);
        EXPECT_EQ(shown.At(c.row, c.col),
                  (Cell{static_cast<uint8_t>(c.first_item[0]), Attribute(15, 4)}));
        EXPECT_EQ(shown.At(c.row + 1, c.col).attr, Attribute(0, 7));
        // Down past the last item picks the last one, the blank style: n items, no more.
        ShownDesign last;
        last.SetLine(2, std::string(80, 'x'));
        last.Start(c.kind, 2, 2);
        // Queues c.items + 2 Downs. With four items that is six Downs: a list that stops at its
        // end stays on the blank fourth item, while one that wrapped would reach the third and
        // write a visible character. The figure is the single cell (2, 2), so the row reads x,
        // blank, x.
        last.Complete(2, 2, {c.items + 3});
        EXPECT_EQ(last.program.design.Line(2).substr(0, 3), "x x");
    }
}

TEST(CompleteFigure, DegenerateBoxesKeepTheLaterCorners)
{
    struct Case {
        const char* name;
        int anchor_row, anchor_col, row, col;
    };
    const Case cases[] = {
        {"same row", 5, 10, 5, 15},
        {"same column", 5, 10, 9, 10},
        {"same cell", 5, 10, 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownDesign d;
        d.Snapshot();
        d.Start(kBoxKind, c.anchor_row, c.anchor_col);
        d.Complete(c.row, c.col, {1});
        // Corners share cells here and the one later in the order top-left, top-right,
        // bottom-left, bottom-right wins. In one row the bottom pair replaces the top pair; in one
        // column the right corner replaces the left one in both rows.
        if (c.row == c.anchor_row && c.col != c.anchor_col) {
            d.Put(5, 10, 192); // bottom-left
            for (int col = 11; col <= 14; ++col)
                d.Put(5, col, 196);
            d.Put(5, 15, 217); // bottom-right
        } else if (c.col == c.anchor_col && c.row != c.anchor_row) {
            d.Put(5, 10, 191); // top-right
            for (int row = 6; row <= 8; ++row)
                d.Put(row, 10, 179);
            d.Put(9, 10, 217);
        } else {
            d.Put(5, 10, 217); // only the bottom-right corner is left
        }
        d.Check();
    }
}

TEST(CompleteFigure, BlankBoxErasesTheOutlineOnly)
{
    ShownDesign d;
    for (int row = 10; row <= 14; ++row)
        d.SetLine(row, std::string(80, '\xB1'));
    d.Snapshot();
    d.Start(kBoxKind, 10, 20);
    d.Complete(14, 30, {5});
    for (int col = 20; col <= 30; ++col) {
        d.Put(10, col, ' ');
        d.Put(14, col, ' ');
    }
    for (int row = 11; row <= 13; ++row) {
        d.Put(row, 20, ' ');
        d.Put(row, 30, ' ');
    }
    d.Check();
    EXPECT_EQ(d.program.design.At(12, 21), 0xB1); // column 21, inside
}

// A figure drawn across a placeholder skips its cells, as typing does: the field stays whole.
TEST(CompleteFigure, FiguresSkipPlaceholderCells)
{
    struct Case {
        const char* what;
        FigureKind kind;
        int anchor_row, anchor_col, row, col;
        int style;
    };
    const Case cases[] = {
        {"horizontal line through it", kHorizontalKind, 3, 1, 3, 20, 3},
        {"vertical line through its middle", kVerticalKind, 1, 12, 6, 12, 1},
        {"box edge along it", kBoxKind, 3, 5, 8, 30, 1},
        {"box corner on its first cell", kBoxKind, 3, 11, 9, 40, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownDesign d;
        d.SetLine(3, std::string(10, ' ') + "\xDB\xDB\xDB" + std::string(67, ' '));
        for (int col = 11; col <= 13; ++col)
            d.program.design.Map().At(3, col) = 4;
        d.Start(c.kind, c.anchor_row, c.anchor_col);
        d.Complete(c.row, c.col, {c.style});
        EXPECT_EQ(std::string(d.program.design.Line(3)).substr(10, 3), "\xDB\xDB\xDB");
        for (int col = 11; col <= 13; ++col)
            EXPECT_EQ(d.program.design.FieldAt(3, col), 4);
        EXPECT_EQ(Text(d.screen, 3, 11, 3), "\xDB\xDB\xDB");
        EXPECT_EQ(d.screen.At(3, 12).attr, 0x17);
        if (c.kind != kVerticalKind) // the figure goes on after it
            EXPECT_NE(d.program.design.Line(3)[13], ' ');
        else // and above and below it
            EXPECT_EQ(d.program.design.At(2, 12), 0xB3);
    }
}

using Editor = test::CommandEditor;

TEST(DrawMode, HorizontalLineAlongTheAnchorRow)
{
    Editor ed;
    // Cursor to (4, 3); Draw > Horizontal Line; Right 4, Up and Down ignored, x ignored; Enter.
    ed.commands[5] = [&] { StartDraw(ed.program, kHorizontalKind); };
    // The anchor is column 3 and four Rights lead to column 7. The first Enter opens the list,
    // Down, Down, Enter takes the third style, '-', and five dashes fill columns 3 to 7.
    ed.Run({kDown, kDown, kDown, kRight, kRight, /* command: */ Char('Y'), kRight, kRight, kUp,
            kDown, Char('x'), kRight, kRight, kEnter, kDown, kDown, kEnter, kRight});
    EXPECT_EQ(ed.Line(4), "  " + std::string(5, '-') + std::string(73, ' '));
    EXPECT_EQ(ed.program.editor.row, 4);
    EXPECT_EQ(ed.program.editor.col, 8); // Enter left the cursor where it was; then Right
    EXPECT_FALSE(ed.program.editor.drawing.Any());
    EXPECT_EQ(Text(ed.screen, 4, 1, 10), "  -----   ");
    EXPECT_EQ(Text(ed.screen, 25, 1, 32), " ESC = cmds Ins=Off             ");
}

TEST(DrawMode, VerticalLineThenBoxBothFromTheBoxAnchor)
{
    Editor ed;
    ed.commands[0] = [&] { StartDraw(ed.program, kVerticalKind); };
    // Starting the box moves the shared anchor from (1, 1) to (3, 1). The Right before it is
    // ignored while just a vertical line is pending; the three after it count, since a box may
    // grow both ways, and take the cursor to (5, 4).
    ed.commands[3] = [&] { StartDraw(ed.program, kBoxKind); };
    // Vertical line at (1, 1), Down twice, Right ignored; a box from (3, 1); to (5, 4).
    ed.Run({Char('Y'), kDown, kDown, kRight, Char('Y'), kDown, kDown, kRight, kRight, kRight,
            kEnter, /* vertical list: */ kDown, kDown, kEnter, /* box list: */ kEnter});
    // Reads from the end: the last one found the script empty, one before it the box list,
    // three before that the vertical list, and before it Enter with both kinds pending.
    const size_t n = ed.shown.size();
    // The vertical line ends up wholly under the box's right side, so the final design cannot show
    // that its list opened; the screens kept at the key reads can.
    EXPECT_EQ(Text(ed.shown[n - 6], 25, 1, 49),
              " ESC = cmds Ins=Off  Draw      Vert LineBox      ");
    EXPECT_EQ(Text(ed.shown[n - 5], 12, 39, 1), "\xB3"); // the vertical styles first
    EXPECT_EQ(Text(ed.shown[n - 2], 12, 39, 3), "\xDA\xC4\xBF");

    // The vertical line ran down column 4 from row 3, under the box's right side.
    EXPECT_EQ(ed.Line(1), std::string(80, ' '));
    EXPECT_EQ(ed.Line(3).substr(0, 5), "\xDA\xC4\xC4\xBF ");
    EXPECT_EQ(ed.Line(4).substr(0, 5), "\xB3  \xB3 ");
    EXPECT_EQ(ed.Line(5).substr(0, 5), "\xC0\xC4\xC4\xD9 ");
    EXPECT_FALSE(ed.program.editor.drawing.Any());
    EXPECT_FALSE(ed.program.editor.drawing.Has(FigureKind::VerticalLine));
}

TEST(DrawMode, VerticalLineAloneFromTheAnchorColumn)
{
    Editor ed;
    ed.commands[1] = [&] { StartDraw(ed.program, kVerticalKind); };
    // Right puts the anchor at (1, 2), Left is ignored, and two Downs reach row 3. The third style
    // is '|', so column 2 is filled in rows 1 to 3 and row 4 stays blank.
    ed.Run({kRight, Char('Y'), kDown, kLeft, kDown, kEnter, kDown, kDown, kEnter});
    EXPECT_EQ(ed.Line(1).substr(0, 3), " | ");
    EXPECT_EQ(ed.Line(2).substr(0, 3), " | ");
    EXPECT_EQ(ed.Line(3).substr(0, 3), " | ");
    EXPECT_EQ(ed.Line(4), std::string(80, ' '));
}

TEST(CompleteFigure, HorizontalLineWithoutMovingWritesOneCharacter)
{
    ShownDesign d;
    d.Snapshot();
    d.Start(kHorizontalKind, 8, 40);
    d.Complete(8, 40, {2});
    d.Put(8, 40, 205);
    d.Check();
}

TEST(CharacterChoice, F8TypesTheChoiceAndF9TypesItAgain)
{
    // The 'a' is typed first so that F9 leaves a trace: it overwrites the 'a' with a blank in
    // column 1. The third item then fills columns 2 and 3 and the last choice column 4, which
    // leaves the cursor in column 5.
    Editor ed;
    // F9 before any F8 types a blank; F8, third item (176); F9; F8 in column 4, first item.
    ed.Run({Char('a'), kLeft, kF9, kF8, kDown, kDown, kEnter, kF9, kF8, kEnter});
    EXPECT_EQ(ed.Line(1).substr(0, 5), " \xB0\xB0\xAE ");
    EXPECT_EQ(ed.program.editor.col, 5);
    // The second F8 took 174 with a bare Enter, so the list opens on its first item again and not
    // on the previous choice, 176.
    EXPECT_EQ(ed.program.editor.selected_char, 174);
    EXPECT_EQ(Text(ed.screen, 1, 1, 5), " \xB0\xB0\xAE ");
}

TEST(CharacterChoice, ListShowsTheCharactersInTheDesignColours)
{
    ShownDesign d;
    d.Snapshot();
    std::vector<Screen> shown;
    d.keys.on_read = [&](const Screen& s) { shown.push_back(s); };
    // End goes to the last item and Enter takes it. These are two reads, so shown[0] is the list
    // as opened and shown[1] the list after End.
    d.keys.Script({kEnd, kEnter});
    ChooseCharacter(d.program);
    EXPECT_EQ(d.program.editor.selected_char, 243);
    EXPECT_TRUE(SameCells(d.before, d.screen));
    EXPECT_EQ(d.program.design.Line(1), std::string(80, ' ')); // choosing alone types nothing

    // Eight rows, one character wide (two with the pad), centred: rows 10-17, column 40.
    const Screen& open = shown.at(0);
    EXPECT_EQ(open.At(10, 40), (Cell{174, Attribute(9, 4)})); // highlighted
    EXPECT_EQ(open.At(11, 40), (Cell{175, Attribute(7, 1)}));
    EXPECT_EQ(open.At(17, 40), (Cell{181, Attribute(7, 1)}));
    EXPECT_NE(open.At(18, 40).ch, 182);
    const Screen& end = shown.at(1);
    EXPECT_EQ(end.At(17, 40), (Cell{243, Attribute(9, 4)}));
}

TEST(CharacterChoice, F8InDrawModeTypesNothing)
{
    Editor ed;
    ed.commands[0] = [&] { StartDraw(ed.program, kBoxKind); };
    // Enter belongs to the character list here and does not complete the box, which is still
    // pending at the end. The last Right ends in column 2, which shows that neither F8 nor F9
    // moved the cursor.
    ed.Run({Char('Y'), kF8, kEnter, kF9, kRight});
    EXPECT_EQ(ed.Line(1), std::string(80, ' '));
    EXPECT_EQ(ed.program.editor.selected_char, 174);
    EXPECT_EQ(ed.program.editor.col, 2);
    EXPECT_TRUE(ed.program.editor.drawing.Any());
}

} // namespace
} // namespace zorbix
