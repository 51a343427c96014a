/*
 * Draws the title screen, the full-screen information pages and two short notices. The pages are
 * tables of placed lines that one routine paints and then holds until a key or click, so showing
 * them is a plain sequence of calls. The notices hand their lines to the common message box
 * instead. Colours are given with every drawing call, so the console's current colours do not
 * affect what is drawn here.
 */
#include "ui/title.h"

#include <array>
#include <span>
#include <vector>

#include "ui/box.h"
#include "ui/msg_box.h"
#include "ui/msg_line.h"
#include "video/cells.h"

namespace zorbix {
namespace {

// One text line of an information page: the column of its first visible character.
struct PageLine {
    // Row and column are 1-based screen positions; the column must not be less than the from_col
    // its page is shown with.
    int row;
    int col;
    const char* text;
};

constexpr PageLine kFormatsPage[] = {
    {2, 9, "numeric formats allow higest value of format position."},
    {3, 7, "* only formats with astric are allowed in TAMRIX all others maybe"},
    {4, 9, "used in source code created by TAMRIX."},
    {5, 3, "* format$ = 99 numbers only  < (99 max) each digit = to max value"},
    {6, 3, "* format$ = 19 (19) is max value"},
    {7, 3, "* format$ = 999-99-9999 SS number"},
    {8, 3, "* format$ = 999-9999       7  digit phone"},
    {9, 3, "* format$ = (999) 999-9999 10 digit phone"},
    {10, 3, "* format$ = 19/39/99  date format"},
    {11, 3, "* format$ = ######## alphanumeric set for 8 characters (maybe more or less)"},
    {12, 3, "* format$ = @@@@@@@@ alpha only   same as above"},
    {13, 5, "format$ = Y/N:*    force YN answer, prompt maybe included in format."},
    {14, 5, "format$ = M/F:|    force MF answer, same as above."},
    {15, 5, "format$ = ~        force enter key for prompts or other exit key."},
    {16, 5, "format$ = may be any format you can create in a basic string"},
    {17, 15, "even you can include the Prompt if you like."},
    {19, 5, "format$ = Test Data: 99  <- this format will print,"},
    {20, 5, "Displays  Test Data: your value passed in the the length of 2"},
    {21, 26, "Allows numbers 1 to 99."},
    {24, 15, "(ANY KEY) to continue."},
};

constexpr PageLine kProgramPage[] = {
    {5, 24, "The TAMRIX program generator"},
    {8, 15, "ZORBIX, its screen designer, is written in C++"},
    {9, 15, "and built with the GNU C++ compiler for Linux terminals."},
    {10, 15, "The program allows the user to create a new DATABASE"},
    {11, 15, "or to EDIT an existing program  DATABASE."},
    {12, 15, "The program allows the user to create a new Qbasic"},
    {13, 15, "program or recreate a modified  DATABASE from user"},
    {14, 15, "data with changes ."},
    {21, 15, "(ANY KEY) next page."},
};

constexpr PageLine kCreditsPage[] = {
    {5, 25, "THE TAMRIX (DATABASE)"},
    {7, 15, "ZORBIX, the screen designer of the TAMRIX family,"},
    {8, 15, "written in C++ by the ZORBIX developers."},
    {10, 15, "Questions, faults and wishes: see the README file"},
    {11, 15, "that comes with the program."},
    {22, 15, "(ANY KEY)  Returns to TAMRIX"},
};

// The lines are stored with the blanks that place them and printed from one column per page,
// so those blanks take the text colours too.
void ShowPage(Console& console, std::span<const PageLine> lines, int from_col)
{
    Screen& screen = console.screen;
    DrawBox(screen, {.row = 1, .col = 1, .width = 80, .height = 25},
            {.border = 2, .frame = {7, 1}, .fill = 1, .inside = {7, 1}});
    for (const PageLine& line : lines) {
        // The difference must not be negative, because the cast would turn it into a huge length
        // that std::string refuses by throwing. On the formats page, which starts at column 2, the
        // line for column 26 gets 24 leading blanks.
        const std::string text =
            std::string(static_cast<size_t>(line.col - from_col), ' ') + line.text;
        pnc(screen, text, line.row, from_col, 15, 1);
    }
    WaitForKeyOrClick(console); // any key, extended ones too; its value does not matter
}

// N is written out at each call because it cannot be deduced from a braced list. It must equal the
// number of strings, empty ones included: a larger N leaves null pointers at the end, from which
// no std::string may be built.
template <size_t N> void ShowNotice(Console& console, const std::array<const char*, N>& texts)
{
    const std::vector<std::string> lines(texts.begin(), texts.end());
    MsgBox(console, lines, {.border = 3, .frame = {0, 7}, .text = {0, 7}});
}

} // namespace

void TitleBox(Screen& screen)
{
    DrawBox(screen, {.row = 1, .col = 1, .width = 80, .height = 25},
            {.border = 2, .frame = {7, 1}, .fill = 4, .inside = {7, 1}});
    // This box covers rows 2-5 and columns 20-59 of the outer one, so it has to be drawn after it,
    // and the texts after both.
    DrawBox(screen, {.row = 2, .col = 20, .width = 40, .height = 4},
            {.border = 2, .frame = {0, 7}, .fill = 1, .inside = {0, 7}, .shadow = true});
    CenterPrint(screen, "The TAMRIX DataBase", 3, 0, 7);
    // These 38 characters start at column Half(80 - 38) = 21 and end at 58, exactly the room
    // between the side frames. A longer text would overwrite the frame.
    CenterPrint(screen, "ZORBIX screen designer, written in C++", 4, 0, 7);
}

void TitleBox(Console& console)
{
    // This colour stays set after the return and applies to later Print and Cls calls. The call
    // below picks the Screen overload, so it does not recurse.
    console.Color(7, 1);
    TitleBox(console.screen);
}

void FormatsInformation(Console& console)
{
    // The last argument may not exceed the smallest column in the table: 3 on the first page, 15
    // on the other two.
    ShowPage(console, kFormatsPage, 2);
    ShowPage(console, kProgramPage, 15);
    ShowPage(console, kCreditsPage, 15);
}

void NoDataFileNotice(Console& console)
{
    ShowNotice<5>(console, {"You have't created a data file", "so no fielf data can be used",
                            "design or select another file", "", "Press any key to continue"});
}

void EmptyDatabaseNotice(Console& console)
{
    ShowNotice<4>(console,
                  {"There are no Records", "in the database !", "", "Press any key to continue"});
}

} // namespace zorbix
