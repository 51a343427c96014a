/*
 * Draws the field form from a sample record onto a prepared screen and reads the cells back.
 * Sample supplies the record, and the tests compare labels, padded values, colours and the frame
 * with fixed positions. The first test also compares the screen with a copy taken before drawing,
 * to show that cells outside the frame are untouched.
 */
#include "fielddb/field_form.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"
#include "video/cells.h"

namespace zorbix {
namespace {

using test::Text;

FieldRecord Sample()
{
    FieldRecord r;
    r.Set(kStatus, "U");
    r.Set(kFieldName, "CUSTOMER NAME");
    r.Set(kFieldType, "A");
    r.Set(kFieldCase, "U");
    r.Set(kFieldKey, "Y");
    r.Set(kNumberDec, "0");
    r.Set(kFieldLength, "30");
    // Fifty characters is the widest value on the form: starting at column 21 it ends at column
    // 70.
    r.Set(kFieldFormat, std::string(50, '#'));
    r.Set(kRowPos, "0");
    r.Set(kColPos, "0");
    r.Set(kProgramName, "SAMPLE");
    r.Set(kComment, "who buys");
    return r;
}

TEST(ShowFieldForm, LabelsAndValuesAsStored)
{
    Screen screen;
    // The x's make untouched cells visible: a blank found inside the frame must have been drawn by
    // the form.
    FillRegion(screen, 1, 1, 25, 80, 'x', 0, 7, 1);
    const Screen before = screen;
    const FieldRecord record = Sample();
    ShowFieldForm(screen, record);

    struct Case {
        int row;
        const char* label;
        std::string value;
    };
    // The values carry the padding of their stored width, such as 16 for the field name and 30 for
    // the comment, so the checks cover the trailing blanks too.
    const Case cases[] = {
        {9, "Field Name  :", "CUSTOMER NAME   "},
        {10, "Key (Y/N)   :", "Y"},
        {11, "Field Format:", std::string(50, '#')},
        {12, "Field Length:", "30"},
        {13, "Type        :", "A"},
        {14, "Case (U/L/A):", "U"},
        {15, "Number Dec  :", "0 "},
        {16, "Row Pos     :", "0 "}, // as stored, not as a number
        {17, "Col Pos     :", "0 "},
        {18, "Comment     :", "who buys" + std::string(22, ' ')},
        {19, "Program name:", "SAMPLE  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Text(screen, c.row, 8, 13), c.label);
        // A label fills the 13 columns 8 to 20, and its value follows directly at column 21.
        EXPECT_EQ(Text(screen, c.row, 21, static_cast<int>(c.value.size())), c.value);
        // Label line blanks past a short value, then the frame's blank inside.
        const int end = 21 + static_cast<int>(c.value.size());
        // For the key "Y" `end` is 22 and columns 22 to 52 must be blank. The format ends far
        // beyond column 52, so it is skipped here and checked after the loop.
        if (end <= 52) {
            EXPECT_EQ(Text(screen, c.row, end, 53 - end),
                      std::string(static_cast<size_t>(53 - end), ' '));
        }
        for (int col = 5; col <= 74; ++col)
            ASSERT_EQ(screen.At(c.row, col).attr, Attribute(0, 7)) << col;
    }
    // The full format ends at column 70, inside the frame.
    EXPECT_EQ(Text(screen, 11, 71, 4), "   \xBA");
    EXPECT_EQ(Text(screen, 7, 5, 1), "\xC9");
    EXPECT_EQ(Text(screen, 7, 6, 68), std::string(68, '\xCD'));
    EXPECT_EQ(Text(screen, 7, 74, 1), "\xBB");
    EXPECT_EQ(Text(screen, 20, 5, 1), "\xC8");
    EXPECT_EQ(Text(screen, 20, 74, 1), "\xBC");
    // Row 8 is an empty line between the top edge and the first label: two sides with 68 blanks
    // between them.
    EXPECT_EQ(Text(screen, 8, 5, 70), "\xBA" + std::string(68, ' ') + "\xBA");
    // Nothing outside the frame changes.
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            if (row < 7 || row > 20 || col < 5 || col > 74) {
                ASSERT_EQ(screen.At(row, col), before.At(row, col)) << row << "," << col;
            }
    EXPECT_EQ(record.Bytes(), Sample().Bytes());
}

TEST(ShowFieldForm, NeverPlacedFieldShowsBlankPositions)
{
    Screen screen;
    FieldRecord record = Sample();
    // An empty position differs from the "0" in Sample: it must stay blank and not turn into a
    // zero.
    record.Set(kRowPos, "");
    record.Set(kColPos, "");
    ShowFieldForm(screen, record);
    // Twenty columns are the 13 of the label and seven blanks after it.
    EXPECT_EQ(Text(screen, 16, 8, 20), "Row Pos     :       ");
    EXPECT_EQ(Text(screen, 17, 8, 20), "Col Pos     :       ");
}

} // namespace
} // namespace zorbix
