#include "fielddb/field_list.h"

#include <array>

#include "fielddb/database_check.h"
#include "fieldedit/dialog_box.h"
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
    int16_t record_number = 0;
    int16_t node = 0;
    bool HoldsEntry() const { return node > 0; }
};

class FieldList {
  public:
    FieldList(Console& console, IndexManager& indexes, const RecordFile& database,
              FieldRecord& record, int index_number, std::string& key, int16_t& record_number,
              int16_t& node)
        : console_(console), indexes_(indexes), database_(database), record_(record),
          index_number_(index_number), key_(key), record_number_(record_number), node_(node)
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
        DrawLine(current_, 15, 0);
    }

    void FirstPage()
    {
        ClearAll();
        Command(IndexOp::First);
        RequireEntry();
        ReadEntry(1);
        NextPageFill();
    }

    void LastPage()
    {
        ClearAll();
        Command(IndexOp::Last);
        RequireEntry();
        ReadEntry(kLines);
        for (int i = kLines - 1; i >= 1; --i) {
            Command(IndexOp::Prev);
            if (node_ <= 0 || AtLastPosition())
                break;
            ReadEntry(i);
        }
    }

    void PreviousPage()
    {
        StartFrom(lines_[1]);
        ClearAll();
        Command(IndexOp::Prev);
        if (node_ == 0) {
            FirstPage();
            return;
        }
        ReadEntry(kLines);
        for (int i = kLines - 1; i >= 1; --i) {
            Command(IndexOp::Prev);
            if (node_ <= 0)
                continue; // the line stays empty
            if (AtLastPosition()) {
                FirstPage(); // the start of the index is reached
                return;
            }
            ReadEntry(i);
        }
    }

    void NextPage()
    {
        ListLine from;
        for (int i = 1; i <= kLines; ++i)
            if (lines_[i].HoldsEntry())
                from = lines_[i];
        ClearAll();
        StartFrom(from);
        Command(IndexOp::Next);
        RequireEntry();
        ReadEntry(1); // at the end "N" gives back the same entry: it stands alone
        NextPageFill();
    }

    // The entry with key_, or the nearest one on the search path, on line 1.
    void Search()
    {
        ClearAll(); // a fill that ends early leaves no line of the page before behind
        Command(IndexOp::Search);
        RequireEntry();
        ReadEntry(1);
        NextPageFill();
        current_ = 1;
    }

    void Down()
    {
        if (++current_ > kLines) {
            current_ = kLines;
            if (!lines_[kLines].HoldsEntry())
                return;
            StartFrom(lines_[kLines]);
            Command(IndexOp::Next);
            if (node_ != 0 && node_ != lines_[kLines].node) {
                for (int i = 1; i < kLines; ++i)
                    lines_[i] = lines_[i + 1];
                ReadEntry(kLines);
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
            StartFrom(lines_[1]);
            Command(IndexOp::Prev);
            if (node_ != 0 && node_ != lines_[1].node) {
                for (int i = kLines; i > 1; --i)
                    lines_[i] = lines_[i - 1];
                ReadEntry(1);
            }
        } else if (!lines_[current_].HoldsEntry()) {
            ++current_;
        }
    }

  private:
    void Command(IndexOp op)
    {
        // A cycle, a node outside the file, an unreadable node.
        if (!RunIndex(indexes_, op, index_number_, key_, record_number_, node_))
            throw IndexCorruptFatal(database_.Name());
    }

    // "F", "L", "S" and PgDn's "N" find an entry whenever the index holds one.
    void RequireEntry() const
    {
        if (node_ == 0)
            throw IndexCorruptFatal(database_.Name());
    }

    // Next and previous start from the entry of a line, its record number with its node, so
    // that the index's "no further entry" answer gives back that same entry.
    void StartFrom(const ListLine& line)
    {
        record_number_ = line.record_number;
        node_ = line.node;
    }

    bool AtLastPosition() const { return record_number_ == last_record_ && node_ == last_node_; }

    // The working entry goes into line i and becomes the last position.
    void ReadEntry(int i)
    {
        record_ = FieldRecord(database_.IsOpen() ? database_.Read(record_number_) : std::string());
        lines_[i] = ListLine{record_.Name(), record_number_, node_};
        last_record_ = record_number_;
        last_node_ = node_;
    }

    void NextPageFill()
    {
        for (int i = 2; i <= kLines; ++i) {
            lines_[i] = ListLine{};
            Command(IndexOp::Next);
            if (node_ <= 0 || AtLastPosition())
                break; // the end of the index
            ReadEntry(i);
        }
    }

    void ClearAll() { lines_.fill(ListLine{}); }

    void DrawLine(int i, int fg, int bg)
    {
        std::string text = lines_[i].text;
        text.resize(kTextWidth, ' ');
        pnc(console_.screen, text, kFirstRow - 1 + i, kTextCol, fg, bg);
    }

    Console& console_;
    IndexManager& indexes_;
    const RecordFile& database_;
    FieldRecord& record_;
    int index_number_;
    std::string& key_;
    int16_t& record_number_;
    int16_t& node_;
    std::array<ListLine, kLines + 1> lines_; // lines 1-10; 0 is not used
    int current_ = 1;
    int16_t last_record_ = 0, last_node_ = 0;
};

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
    list.SetCurrent(pick.current);
    return pick.key;
}

} // namespace

void BrowseFields(Console& console, IndexManager& indexes, const RecordFile& database,
                  FieldRecord& record, std::string& search_answer, int index_number,
                  std::string& key, int16_t& record_number, int16_t& node, int& exit_code)
{
    Screen& screen = console.screen;
    exit_code = 0;
    MsgLine(screen, " ESC = Exit  ENTER = Select  ? = Key search ", 25, 0, 7);
    if (indexes.IndexStatus(index_number) == 0) {
        node = 0;
        return;
    }
    SavedRegion saved(screen, 6, 30, 22, 55);
    DrawBox(screen, {.row = 6, .col = 30, .width = 24, .height = 14},
            {.border = 2, .frame = {14, 0}, .fill = 1, .inside = {0, 7}});
    pnc(screen, std::string(22, static_cast<char>(kSingleLine)), 17, 31, 14, 0);
    pnc(screen, "FIELD NAME", 18, 37, 14, 0);

    FieldList list(console, indexes, database, record, index_number, key, record_number, node);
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
            key = search_answer; // whatever key ended the dialog
            list.Search();
        } else if (k.length == 1 && SearchCharacter(k.code)) {
            key = std::string(1, static_cast<char>(AsciiUpper(k.code)));
            list.Search();
        } else if (k == kEsc) {
            key.clear();
            record_number = 0;
            node = 0;
            exit_code = 1;
            return;
        } else if (k == kEnter) {
            if (!list.Current().HoldsEntry() || list.Current().record_number < 1)
                continue; // an empty line (after End on a short index) has no field to give
            key = list.Current().text;
            record_number = list.Current().record_number;
            node = list.Current().node;
            exit_code = 2;
            return;
        } else if (k == kHome) {
            list.SetCurrent(1);
            list.FirstPage();
        } else if (k == kPgDn) {
            list.SetCurrent(1);
            list.NextPage();
        } else if (k == kPgUp) {
            list.SetCurrent(1);
            list.PreviousPage();
        } else if (k == kEnd) {
            list.SetCurrent(1);
            list.LastPage();
        } else if (k == kDown) {
            list.Down();
        } else if (k == kUp) {
            list.Up();
        }
    }
}

} // namespace zorbix
