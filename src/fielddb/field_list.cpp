/*
 * Shows a key index as a window of ten lines and lets the user move through it until a field is
 * chosen or the list is left. An input loop draws the window, reads a key or mouse action, turns
 * the mouse action into a key, and hands the key to a list object that moves the current line or
 * refills the lines. The list keeps an index cursor with each line, so scrolling and paging
 * continue from the entries on screen. A missing entry where one must exist, or a fault met while
 * walking the index, ends in the same fatal error.
 */
#include "fielddb/field_list.h"

#include <array>

#include "fielddb/database_check.h"
#include "fieldedit/dialog_box.h"
#include "formats/field_record.h"
#include "platform/ascii.h"
#include "ui/box.h"
#include "ui/msg_line.h"
#include "ui/pick.h"
#include "video/cells.h"

namespace zorbix {
namespace {

constexpr int kLines = 10;
constexpr int kFirstRow = 7, kTextCol = 32, kTextWidth = 20;
constexpr uint8_t kSingleLine = 196;

struct ListLine {
    std::string text = std::string(kTextWidth, ' ');
    IndexCursor entry;
    bool HoldsEntry() const { return entry.node > 0; }
};

// Holds the ten lines and the number of the current one. The moving methods change this state
// without drawing; Draw shows it. Page methods leave the current line where it was, so the caller
// sets it. Console, index and database are held by reference and must outlive the list.
class FieldList {
  public:
    FieldList(Console& console, IndexReader& index, const RecordFile& database)
        : console_(console), index_(index), database_(database)
    {
    }

    const ListLine& Current() const { return lines_[current_]; }
    int CurrentLine() const { return current_; }
    const ListLine& Line(int i) const { return lines_[i]; }
    void SetCurrent(int line) { current_ = line; }

    void Draw()
    {
        for (int i = 1; i <= kLines; ++i)
            DrawLine(i, 0, 7);
        // Drawn last, over its own plain version from the loop, so that the highlight wins.
        DrawLine(current_, 15, 0);
    }

    void FirstPage()
    {
        ClearAll();
        ReadEntry(1, Required(index_.First()));
        NextPageFill();
    }

    void LastPage()
    {
        ClearAll();
        IndexCursor at = Required(index_.Last());
        ReadEntry(kLines, at);
        for (int i = kLines - 1; i >= 1; --i) {
            const std::optional<IndexCursor> prev = index_.Prev(at);
            if (!prev)
                break;
            ReadEntry(i, at = *prev);
        }
    }

    void PreviousPage()
    {
        IndexCursor at = lines_[1].entry;
        ClearAll();
        std::optional<IndexCursor> prev = index_.Prev(at);
        if (!prev) {
            FirstPage();
            return;
        }
        ReadEntry(kLines, at = *prev);
        for (int i = kLines - 1; i >= 1; --i) {
            prev = index_.Prev(at);
            if (!prev) {
                // The start of the index; an entry without a record number only ends the walk.
                if (at.record > 0)
                    FirstPage();
                return;
            }
            ReadEntry(i, at = *prev);
        }
    }

    void NextPage()
    {
        IndexCursor from;
        // Finds the last line that holds an entry; the new page starts after it. With 12 entries,
        // the page 1 to 10 is followed by 11 and 12, and then by 12 alone.
        for (int i = 1; i <= kLines; ++i)
            if (lines_[i].HoldsEntry())
                from = lines_[i].entry;
        ClearAll();
        std::optional<IndexCursor> next = index_.Next(from);
        if (!next && from.record > 0)
            next = from; // at the end the last entry stands alone
        ReadEntry(1, Required(next));
        NextPageFill();
    }

    // The entry with `key`, or the nearest one on the search path, on line 1.
    void Search(const std::string& key)
    {
        ClearAll(); // a fill that ends early leaves no line of the page before behind
        ReadEntry(1, Required(index_.Nearest(key)));
        NextPageFill();
        current_ = 1;
    }

    void Down()
    {
        if (++current_ > kLines) {
            current_ = kLines;
            if (!lines_[kLines].HoldsEntry())
                return;
            if (const std::optional<IndexCursor> next = index_.Next(lines_[kLines].entry)) {
                // Copied from the top down, so each line is read before it is overwritten.
                for (int i = 1; i < kLines; ++i)
                    lines_[i] = lines_[i + 1];
                ReadEntry(kLines, *next);
            }
        } else if (!lines_[current_].HoldsEntry()) {
            --current_;
        }
    }

    void Up()
    {
        if (--current_ < 1) {
            current_ = 1;
            if (!lines_[1].HoldsEntry())
                return;
            if (const std::optional<IndexCursor> prev = index_.Prev(lines_[1].entry)) {
                for (int i = kLines; i > 1; --i)
                    lines_[i] = lines_[i - 1];
                ReadEntry(1, *prev);
            }
        } else if (!lines_[current_].HoldsEntry()) {
            ++current_;
        }
    }

  private:
    // First, last, search and PgDn's next find an entry whenever the index holds one.
    IndexCursor Required(const std::optional<IndexCursor>& reached) const
    {
        if (!reached)
            throw IndexCorruptFatal(database_.Name());
        return *reached;
    }

    // The entry goes into line i with its field's name.
    void ReadEntry(int i, const IndexCursor& entry)
    {
        const FieldRecord record(database_.IsOpen() ? database_.Read(entry.record) : std::string());
        lines_[i] = ListLine{record.Name(), entry};
    }

    void NextPageFill()
    {
        IndexCursor at = lines_[1].entry;
        for (int i = 2; i <= kLines; ++i) {
            const std::optional<IndexCursor> next = index_.Next(at);
            if (!next)
                break; // the end of the index
            ReadEntry(i, at = *next);
        }
    }

    void ClearAll() { lines_.fill(ListLine{}); }

    void DrawLine(int i, int fg, int bg)
    {
        // Padded or cut to exactly 20 characters, so that a shorter name covers all of the longer
        // one drawn there before.
        std::string text = lines_[i].text;
        text.resize(kTextWidth, ' ');
        pnc(console_.screen, text, kFirstRow - 1 + i, kTextCol, fg, bg);
    }

    Console& console_;
    IndexReader& index_;
    const RecordFile& database_;
    std::array<ListLine, kLines + 1> lines_; // lines 1-10; 0 is not used
    int current_ = 1;
};

// The keys that show another page; each makes line 1 the current line.
struct PageKey {
    Key key;
    void (FieldList::*turn)();
};
constexpr PageKey kPageKeys[] = {{kHome, &FieldList::FirstPage},
                                 {kPgDn, &FieldList::NextPage},
                                 {kPgUp, &FieldList::PreviousPage},
                                 {kEnd, &FieldList::LastPage}};

const PageKey* PageKeyOf(Key k)
{
    for (const PageKey& page : kPageKeys)
        if (page.key == k)
            return &page;
    return nullptr;
}

bool SearchCharacter(uint8_t ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// What the mouse does in the list, as the key that does the same (the rule of every pick).
Key MouseKey(FieldList& list, const Mouse& mouse)
{
    auto line_at = [&](const Mouse& m) {
        const int i = m.row - (kFirstRow - 1);
        if (i < 1 || i > kLines || !m.Inside(m.row, 31, m.row, 52) || !list.Line(i).HoldsEntry())
            return 0;
        return i;
    };
    const PickMouse pick =
        MouseAsKey(mouse, {6, 30, 19, 53}, list.CurrentLine(), line_at, kUp, kDown);
    // Taken over before the key is acted on, so that a key for the current line applies to the
    // line the mouse picked.
    list.SetCurrent(pick.current);
    return pick.key;
}

} // namespace

namespace {

std::optional<IndexCursor> Browse(Console& console, IndexReader& index, const RecordFile& database,
                                  std::string& search_answer)
{
    Screen& screen = console.screen;
    SavedRegion saved(screen, 6, 30, 22, 55);
    DrawBox(screen, {.row = 6, .col = 30, .width = 24, .height = 14},
            {.border = 2, .frame = {14, 0}, .fill = 1, .inside = {0, 7}});
    pnc(screen, std::string(22, static_cast<char>(kSingleLine)), 17, 31, 14, 0);
    pnc(screen, "FIELD NAME", 18, 37, 14, 0);

    FieldList list(console, index, database);
    list.FirstPage();
    list.SetCurrent(1);
    for (;;) {
        list.Draw();
        const Input input = console.ReadInput();
        Key k = input.key;
        if (input.is_mouse)
            k = MouseKey(list, input.mouse);
        if (k == Char('?')) {
            const std::string lines[] = {"Enter FIELD NAME", "An exact match is not needed."};
            search_answer = DialogBox(console,
                                      {.lines_above = 1,
                                       .field_length = 20,
                                       .frame = {14, 0},
                                       .text = {0, 7},
                                       .placement = Placement::Centre},
                                      lines, search_answer, "")
                                .text;
            console.ShowCursor(false);
            list.Search(search_answer); // whatever key ended the dialog
        } else if (k.length == 1 && SearchCharacter(k.code)) {
            list.Search(std::string(1, static_cast<char>(AsciiUpper(k.code))));
        } else if (k == kEsc) {
            return std::nullopt;
        } else if (k == kEnter) {
            const ListLine& line = list.Current();
            if (!line.HoldsEntry() || line.entry.record < 1)
                continue; // an empty line (after End on a short index) has no field to give
            // The field's name takes the place of the index key, because a key of index 1 begins
            // with the program name. The caller thus gets the name whichever index is browsed.
            return IndexCursor{line.text, line.entry.record, line.entry.node};
        } else if (const PageKey* page = PageKeyOf(k)) {
            list.SetCurrent(1);
            (list.*page->turn)();
        } else if (k == kDown) {
            list.Down();
        } else if (k == kUp) {
            list.Up();
        }
    }
}

} // namespace

std::optional<IndexCursor> BrowseFields(Console& console, IndexReader& index,
                                        const RecordFile& database, std::string& search_answer)
{
    MsgLine(console.screen, " ESC = Exit  ENTER = Select  ? = Key search ", 25, 0, 7);
    // Must come before Browse, which opens with the first page and treats a missing first entry as
    // a damaged index.
    if (index.Empty())
        return std::nullopt;
    try {
        return Browse(console, index, database, search_answer);
    } catch (const IndexFault&) {
        throw IndexCorruptFatal(database.Name()); // a cycle, a node outside the file
    }
}

} // namespace zorbix
