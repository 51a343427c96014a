#include "fielddb/field_form.h"

#include "video/cells.h"

namespace zorbix {
namespace {

struct FormRow {
    const char* label; // 13 characters
    FieldSlot slot;
};

// The rows do not follow the order of the fields in the record.
constexpr FormRow kFormRows[] = {
    {"Field Name  :", kFieldName},   {"Key (Y/N)   :", kFieldKey},
    {"Field Format:", kFieldFormat}, {"Field Length:", kFieldLength},
    {"Type        :", kFieldType},   {"Case (U/L/A):", kFieldCase},
    {"Number Dec  :", kNumberDec},   {"Row Pos     :", kRowPos},
    {"Col Pos     :", kColPos},      {"Comment     :", kComment},
    {"Program name:", kProgramName},
};

} // namespace

void ShowFieldForm(Screen& screen, const FieldRecord& record)
{
    DrawFrame(screen, 7, 5, 20, 74, 2, 1);
    FillRegion(screen, 7, 5, 20, 74, 32, 1, 0, 7);
    int row = 9;
    for (const FormRow& r : kFormRows) {
        pnc(screen, std::string(r.label) + std::string(32, ' '), row, 8, 0, 7);
        // The value exactly as stored, blanks and all: Row Pos "0 " stays "0 ".
        pnc(screen, record.Get(r.slot), row, 21, 0, 7);
        ++row;
    }
}

} // namespace zorbix
