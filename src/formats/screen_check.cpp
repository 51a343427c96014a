/*
 * Compares where the field records say their placeholders are with the blocks painted on the
 * design, and with the field map when one is given. CheckDesign sorts the fields into rows, and
 * CheckRow holds each row's fields against its runs of blocks. CheckFieldPlacement starts from
 * those findings, keeps the ones that concern a field, and adds those of the map. Problems come
 * out ordered by row and column.
 */
#include "formats/screen_check.h"

#include <algorithm>

#include "formats/text.h"

namespace zorbix {
namespace {

struct Placed {
    int record, row, col, width;
    std::string name;
};

std::string Named(const Placed& f)
{
    return "field " + f.name + " (record " + std::to_string(f.record) + ")";
}

Finding At(const Placed& f, std::string text, FindingKind kind)
{
    return {f.row, f.col, std::move(text), f.record, f.name, kind};
}

// Columns outside 1-80 count as no block, so the loops that look one cell ahead or behind stop at
// the edges without a test of their own. The line must have all 80 characters. The cast matters
// where char is signed, since 219 would otherwise compare as a negative number.
bool IsBlock(const std::string& line, int col)
{
    return col >= 1 && col <= kDesignCols &&
           static_cast<uint8_t>(line[static_cast<size_t>(col - 1)]) == kFullBlock;
}

// The placed fields of one row against its runs of blocks.
void CheckRow(const std::string& line, int row, std::vector<Placed> fields,
              std::vector<Finding>& problems)
{
    // Column order lets the overlap test look only at earlier fields; the record number settles
    // which of two fields on the same column counts as the later.
    std::sort(fields.begin(), fields.end(), [](const Placed& a, const Placed& b) {
        return a.col != b.col ? a.col < b.col : a.record < b.record;
    });
    // Two placeholders on one cell: the later one is told, naming the one it covers.
    std::vector<bool> overlapped(fields.size(), false);
    for (size_t j = 0; j < fields.size(); ++j)
        for (size_t i = 0; i < j; ++i)
            if (fields[j].col <= fields[i].col + fields[i].width - 1) {
                // Remembered for the length test below, where a covered field comes out short
                // because its blocks end at the later field's start.
                overlapped[i] = true;
                problems.push_back(At(fields[j],
                                      "the placeholder of " + Named(fields[j]) +
                                          " overlaps that of " + Named(fields[i]),
                                      FindingKind::Overlap));
                // One overlap is told for each later field, against the first field in column
                // order that reaches it.
                break;
            }
    for (size_t i = 0; i < fields.size(); ++i) {
        const Placed& f = fields[i];
        // A placeholder wider than the rest of its row is cut at column 80, as F2 places it.
        const int last = f.col + f.width - 1;
        if (!IsBlock(line, f.col)) {
            problems.push_back(At(f,
                                  Named(f) + " is placed here, but the design holds no "
                                             "placeholder here",
                                  FindingKind::NoPlaceholder));
            // Without a block at its start there is no run to measure, so the length test is
            // skipped.
            continue;
        }
        // Its blocks end where the run ends or the next field's begin.
        int end = f.col;
        while (IsBlock(line, end + 1) &&
               std::none_of(fields.begin(), fields.end(),
                            [&](const Placed& g) { return g.col == end + 1; }))
            ++end;
        const int length = end - f.col + 1;
        // A field at column 78 with a format of 5 characters has its last cell at 82, so 80 - 78 +
        // 1 = 3 blocks are expected.
        const int expected = std::min(last, kDesignCols) - f.col + 1;
        // Being short is excused for a field marked as overlapped, as that is told already; being
        // too long is still told.
        if (length != expected && !(overlapped[i] && length < expected))
            problems.push_back(At(f,
                                  "the placeholder of " + Named(f) + " is " +
                                      std::to_string(length) + " blocks long, its format " +
                                      std::to_string(f.width) + " characters",
                                  FindingKind::Length));
    }
    // Blocks no field's position points at (a field's run goes on to the next field).
    for (int col = 1; col <= kDesignCols; ++col) {
        // Goes on only at the first block of a run, so each run is looked at once.
        if (!IsBlock(line, col) || IsBlock(line, col - 1))
            continue;
        int end = col;
        while (IsBlock(line, end + 1))
            ++end;
        // One past the run stands for no field in it, which makes the whole run stray. In a run
        // from 10 to 20 whose first field is at 14, the 4 blocks at 10-13 are stray; anything
        // after 14 is left to the length test.
        int first_field = end + 1;
        for (const Placed& f : fields)
            if (f.col >= col && f.col <= end)
                first_field = std::min(first_field, f.col);
        if (const int count = first_field - col; count > 0)
            problems.push_back({row, col,
                                count == 1 ? "1 block here is no field's placeholder: no "
                                             "field's Row Pos and Col Pos point at it"
                                           : std::to_string(count) +
                                                 " blocks here are no field's placeholder: no "
                                                 "field's Row Pos and Col Pos point at them",
                                0, "", FindingKind::StrayBlocks});
        // The loop's own step then moves past the run.
        col = end;
    }
}

// The map cells a placed field's placeholder gives it, as the field table's load marks them.
struct Span {
    // The default is an empty span: last lies before first, so Holds is false for every cell and a
    // loop from first to last does nothing.
    int row = 0, first = 0, last = -1;
    bool Holds(int r, int c) const { return r == row && c >= first && c <= last; }
};

Span MapSpan(const FieldRecord& r)
{
    const int row = r.RowPos(), col = r.ColPos();
    if (row < 1 || row > kDesignRows || col < 1 || col > kDesignCols || r.PlaceholderWidth() <= 0)
        return {};
    // Uses the map width, not the placeholder width. A format of two blanks and "XX" has a
    // placeholder of 4 but a map width of 2, so at column 10 the blocks are 10-13 and the map
    // cells 10-11.
    return {row, col, std::min(col + r.MapWidth() - 1, kDesignCols)};
}

} // namespace

std::vector<Finding> CheckFieldPlacement(const DesignLines& lines,
                                         const std::vector<NumberedRecord>& fields,
                                         const CellOwner& owner)
{
    std::vector<Finding> problems;
    // Record 0 marks a finding that belongs to no field, such as stray blocks; those are left out
    // here.
    for (Finding& f : CheckDesign(lines, fields).problems)
        if (f.record != 0)
            problems.push_back(std::move(f));
    if (!owner)
        return problems;
    std::vector<Span> spans;
    for (const NumberedRecord& n : fields) {
        const Placed f{n.number, n.record.RowPos(), n.record.ColPos(), 0,
                       Stripped(n.record.Name())};
        const Span span = MapSpan(n.record);
        // Added for every field, even an empty span, because the search below uses a field's index
        // in `fields` to find its span.
        spans.push_back(span);
        // Stops at the first cell that the map gives to another record or to none, so a field gets
        // one such finding at most. Where two spans share a cell, the map can name only one owner,
        // and the other field is told.
        for (int c = span.first; c <= span.last; ++c)
            if (owner(span.row, c) != n.number) {
                problems.push_back(At(f,
                                      "the field map does not give every cell of the "
                                      "placeholder of " +
                                          Named(f) + " to it",
                                      FindingKind::MapCells));
                break;
            }
    }
    // Map cells given to a field outside its placeholder: one finding for each run of them.
    for (int row = 1; row <= kDesignRows; ++row)
        for (int col = 1, stray = 0; col <= kDesignCols; ++col) {
            const int n = owner(row, col);
            // `stray` is the record of the stray cell just before, or 0. For a record without a
            // span, owners 5 5 0 5 give findings at columns 1 and 4: column 2 continues the run
            // and the 0 ends it. Each row starts afresh.
            const bool same_run = n == stray;
            stray = 0;
            if (n == 0)
                continue;
            const auto it = std::find_if(fields.begin(), fields.end(),
                                         [&](const NumberedRecord& f) { return f.number == n; });
            if (it != fields.end() &&
                spans[static_cast<size_t>(it - fields.begin())].Holds(row, col))
                continue;
            stray = n;
            if (same_run)
                continue;
            const std::string name = it == fields.end() ? "" : Stripped(it->record.Name());
            // A number that no record in `fields` has is named in the text only; the finding
            // itself carries record 0.
            problems.push_back({row, col,
                                "the field map gives cells here to record " + std::to_string(n) +
                                    ", but they are no cells of that field's placeholder",
                                it == fields.end() ? 0 : n, name, FindingKind::MapCells});
        }
    // The map's findings were appended after the others, so the order has to be made again.
    std::stable_sort(problems.begin(), problems.end(), [](const Finding& a, const Finding& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    return problems;
}

DesignCheck CheckDesign(const DesignLines& lines, const std::vector<NumberedRecord>& fields)
{
    DesignCheck check;
    std::vector<std::vector<Placed>> rows(kDesignRows + 1);
    for (const NumberedRecord& n : fields) {
        const FieldRecord& r = n.record;
        const Placed f{n.number, r.RowPos(), r.ColPos(), r.PlaceholderWidth(), Stripped(r.Name())};
        // Row 0, which a blank Row Pos also gives, means not placed. It is a note rather than a
        // problem, whatever the column says.
        if (f.row == 0) {
            check.notes.push_back(
                At(f, Named(f) + " is not on the design", FindingKind::NotOnDesign));
        } else if (f.row < 1 || f.row > kDesignRows || f.col < 1 || f.col > kDesignCols) {
            check.problems.push_back(At(f,
                                        Named(f) + " is placed at row " + std::to_string(f.row) +
                                            ", column " + std::to_string(f.col) +
                                            ", outside the design",
                                        FindingKind::Outside));
        } else if (f.width > 0) {
            // A field with an entirely blank format is passed over: it has no placeholder to
            // compare.
            rows[static_cast<size_t>(f.row)].push_back(f);
        }
    }
    for (int row = 1; row <= kDesignRows; ++row)
        CheckRow(DesignLineOf(lines[static_cast<size_t>(row)]), row, rows[static_cast<size_t>(row)],
                 check.problems);
    // Stable, so findings on the same cell keep the order in which they were made, an overlap
    // before a wrong length.
    std::stable_sort(check.problems.begin(), check.problems.end(),
                     [](const Finding& a, const Finding& b) {
                         return a.row != b.row ? a.row < b.row : a.col < b.col;
                     });
    return check;
}

} // namespace zorbix
