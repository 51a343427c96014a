// The editor driven in-process by a walk of keys that bytes choose: surface keys, the F1
// commands, F2 with a chosen field, F4, figures, blocks, undo, redo and try mode, on a small
// database whose fields start off the design. At every read on the design surface the
// placement rule must hold (design, field map and records agree, as check reads them); at
// the end Ctrl-Z is pressed until nothing is left to undo, and the design and the .FLD
// file must be the first ones, byte for byte. Shared by the property test and the fuzz target.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editor/edit_screen.h"
#include "editor/field_placement.h"
#include "editor/program_database.h"
#include "recfield/recfield_lib.h"
#include "support/scripted_keyboard.h"
#include "video/console.h"

namespace zorbix::test {

// One step of a walk: what it does and two bytes that choose how.
struct WalkStep {
    uint8_t action = 0, a = 0, b = 0;
};

// The steps' kinds; a byte chooses one modulo kWalkActions.
enum WalkAction : uint8_t {
    kWalkUp,
    kWalkDown,
    kWalkLeft,
    kWalkRight,
    kWalkTabEnter,
    kWalkType,
    kWalkIns,
    kWalkDelete,
    kWalkInsertField,
    kWalkDeleteField,
    kWalkDisplayField,
    kWalkEdit,
    kWalkDraw,
    kWalkShiftMark,
    kWalkCtrlBMark,
    kWalkBlockKey,
    kWalkUndoRedo,
    kWalkTry,
    kWalkFile,
    kWalkMove,
    kWalkCount
};
constexpr int kWalkActions = kWalkCount;
constexpr size_t kMaxWalkSteps = 300;

inline std::vector<WalkStep> WalkSteps(const uint8_t* data, size_t size)
{
    std::vector<WalkStep> steps;
    for (size_t i = 0; i < size && steps.size() < kMaxWalkSteps; i += 3)
        steps.push_back({static_cast<uint8_t>(data[i] % kWalkActions),
                         i + 1 < size ? data[i + 1] : uint8_t{0},
                         i + 2 < size ? data[i + 2] : uint8_t{0}});
    return steps;
}

inline std::string WalkBytes(const std::vector<WalkStep>& steps)
{
    std::string bytes;
    for (const WalkStep& s : steps) {
        bytes += static_cast<char>(s.action);
        bytes += static_cast<char>(s.a);
        bytes += static_cast<char>(s.b);
    }
    return bytes;
}

namespace walk {

inline void Add(std::vector<Key>& keys, Key key, int times = 1)
{
    for (int i = 0; i < times; ++i)
        keys.push_back(key);
}

inline void Menu(std::vector<Key>& keys, char group, char command)
{
    keys.insert(keys.end(),
                {kF1, Char(static_cast<uint8_t>(group)), Char(static_cast<uint8_t>(command))});
}

// The keys of one step. The walk's texts hold no digit: a digit that reaches a menu could
// end the editor.
inline void StepKeys(const WalkStep& s, std::vector<Key>& keys)
{
    static constexpr uint8_t kTyped[] = {'a', 'Z', ' ', 219, 196, 179};
    const int a = s.a, b = s.b;
    switch (s.action) {
    case kWalkUp: Add(keys, kUp, 1 + a % 8); break;
    case kWalkDown: Add(keys, kDown, 1 + a % 8); break;
    case kWalkLeft: Add(keys, kLeft, 1 + a % 16); break;
    case kWalkRight: Add(keys, kRight, 1 + a % 32); break;
    case kWalkTabEnter: Add(keys, a % 2 == 0 ? kTab : kEnter); break;
    case kWalkType: Add(keys, Char(kTyped[a % 6]), 1 + b % 4); break;
    case kWalkIns: Add(keys, kIns); break;
    case kWalkDelete:
        Add(keys, a % 3 == 0 ? kDel : a % 3 == 1 ? kBackspace : kCtrlBackspace);
        break;
    case kWalkInsertField: // the list, a field, its form; Insert (or Quit)
        Add(keys, kF2);
        Add(keys, kDown, a % 6);
        Add(keys, kEnter);
        Add(keys, b % 8 == 0 ? Char('Q') : kEnter);
        break;
    case kWalkDeleteField: Add(keys, kF4); break;
    case kWalkDisplayField: keys.insert(keys.end(), {kF3, Char(' ')}); break;
    case kWalkEdit: { // Copy above, Center, Insert/Delete Line, Insert/Delete Column, Replace
        const char command = static_cast<char>('1' + a % 7);
        Menu(keys, '2', command);
        if (command == '7')
            keys.insert(keys.end(), {Char('a'), kEnter, Char('\xDB'), kEnter});
        break;
    }
    case kWalkDraw:
        Menu(keys, '3', static_cast<char>('1' + a % 3));
        Add(keys, Char('Y'));
        Add(keys, b % 2 == 0 ? kDown : kUp, b % 5);
        Add(keys, a % 2 == 0 ? kRight : kLeft, (a / 3) % 30);
        Add(keys, kEnter);
        Add(keys, kDown, b % 4);
        Add(keys, kEnter);
        break;
    case kWalkShiftMark: {
        static constexpr Key kShifts[] = {kShiftUp, kShiftDown, kShiftLeft, kShiftRight};
        for (int i = 0; i < 1 + a % 6; ++i)
            Add(keys, kShifts[(b >> (i % 4)) % 4]);
        break;
    }
    case kWalkCtrlBMark:
        Add(keys, kCtrlB);
        Add(keys, kDown, a % 3);
        Add(keys, kRight, b % 12);
        break;
    case kWalkBlockKey: { // copy, cut, paste (answering its question), clear
        static constexpr Key kBlockKeys[] = {kCtrlC, kCtrlX, kCtrlV, kDel, kBackspace, kEsc};
        Add(keys, kBlockKeys[a % 6]);
        if (a % 6 == 2 && b % 3 != 0)
            Add(keys, Char(b % 3 == 1 ? 'Y' : 'N'));
        break;
    }
    case kWalkUndoRedo: Add(keys, b % 3 == 0 ? kCtrlY : kCtrlZ, 1 + a % 3); break;
    case kWalkTry:
        keys.insert(keys.end(), {kF10, Char('x'), kEnter, Char('a'), kTab, kUp});
        Add(keys, kEnter, a % 4);
        Add(keys, kEsc);
        break;
    case kWalkFile:
        if (a % 3 == 0) { // Save, as the name offered
            Menu(keys, '1', '2');
            Add(keys, kEnter);
        } else if (a % 3 == 1) {
            Menu(keys, '1', '5'); // Default Screen
        } else {
            Menu(keys, '4', '1'); // Define Attributes
        }
        break;
    case kWalkMove: {
        static constexpr Key kMoves[] = {kHome, kEnd, kPgUp, kPgDn, kCtrlLeft, kCtrlRight};
        if (a % 8 < 6) {
            Add(keys, kMoves[a % 8]);
        } else if (a % 8 == 6) { // F8 picks a graphic; F9 types it again
            Add(keys, kF8);
            Add(keys, kDown, b % 10);
            Add(keys, kEnter);
        } else {
            Add(keys, kF9);
        }
        break;
    }
    default: break;
    }
}

// Reads the editor's keys from the walk; when they are used up, closes whatever is open and
// undoes everything. Checks the rule at each read on the design surface.
class WalkKeyboard : public Keyboard {
  public:
    WalkKeyboard(std::vector<Key> keys, std::string fld_name)
        : keys_(keys.begin(), keys.end()), fld_name_(std::move(fld_name))
    {
    }
    Program* program = nullptr;
    std::string finding;
    bool undone = false;   // undo went back to the start, and it was checked
    int looks = 0;         // reads on the design surface, each a check of the rule
    size_t most_steps = 0; // undo steps at most

    Key Read(const Screen& screen) override
    {
        if (!finding.empty())
            throw ScriptEnd();
        const bool surface = AtSurface(screen);
        if (surface && !Holds())
            throw ScriptEnd();
        if (surface) {
            ++looks;
            most_steps = std::max(most_steps, program->changes.history.UndoSteps());
        }
        if (!keys_.empty()) {
            const Key key = keys_.front();
            keys_.pop_front();
            log_.push_back(key);
            return key;
        }
        if (!surface)
            return Unwinding(); // a box, a menu, a list: close it
        closing_ = 0;
        Program& p = *program;
        if (p.editor.drawing.Any())
            return kEnter; // completes the figure; its style list is closed next
        const size_t steps = p.changes.history.UndoSteps();
        if (steps == 0) {
            CheckStart();
            throw ScriptEnd();
        }
        if (steps == last_steps_ && ++stuck_ > 3) {
            Fail("Ctrl-Z undoes nothing with " + std::to_string(steps) + " steps left");
            throw ScriptEnd();
        }
        if (steps != last_steps_)
            stuck_ = 0;
        last_steps_ = steps;
        return kCtrlZ;
    }

  private:
    bool AtSurface(const Screen& screen) const
    {
        const Program& p = *program;
        std::string status;
        for (int col = 1; col <= 16; ++col)
            status += static_cast<char>(screen.At(25, col).ch);
        return status == " ESC = cmds Ins=" && screen.cursor.visible &&
               screen.cursor.row == p.editor.row && screen.cursor.col == p.editor.col;
    }
    std::string FldBytes() const
    {
        std::ifstream in(fld_name_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The rule after the last key, and the first state kept at the first look.
    bool Holds()
    {
        Program& p = *program;
        if (!started_) {
            started_ = true;
            start_design_ = p.design;
            start_fld_ = FldBytes();
        }
        // No screen file stays for Load to find: a file the records have moved away from
        // since is another matter than the commands' rule.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(".", ec))
            if (entry.path().extension() == ".SCR")
                std::filesystem::remove(entry.path(), ec);
        if (!p.files.database.IsOpen())
            return true;
        const std::vector<Finding> problems = PlacementProblems(p.design, p.files.database);
        if (problems.empty())
            return true;
        std::ostringstream out;
        for (const Finding& f : problems)
            out << f.row << ":" << f.col << ": " << f.text << "\n";
        Fail("the placement rule is broken:\n" + out.str());
        return false;
    }
    void CheckStart()
    {
        Program& p = *program;
        if (!(p.design == start_design_)) {
            std::ostringstream out;
            for (int row = 1; row <= kDesignRows; ++row)
                if (p.design.Line(row) != start_design_.Line(row))
                    out << "row " << row << ": " << std::string(p.design.Line(row)) << "\n";
            Fail("undo back to the start gives another design (or field map):\n" + out.str());
        } else if (FldBytes() != start_fld_) {
            Fail("undo back to the start gives other field records");
        }
        undone = true;
    }
    Key Unwinding()
    {
        static constexpr Key kClosers[] = {kEsc, Char('N'), kEnter, Char(' ')};
        if (++closing_ > 400) {
            Fail("a command does not come back to the design surface");
            throw ScriptEnd();
        }
        return kClosers[closing_ % 4];
    }
    void Fail(const std::string& what)
    {
        std::ostringstream keys;
        for (const Key& k : log_)
            keys << (k.length == 2 ? "s" : "c") << int(k.code) << " ";
        finding = what + "after the keys: " + keys.str();
    }

    std::deque<Key> keys_;
    std::vector<Key> log_;
    std::string fld_name_;
    bool started_ = false;
    Design start_design_;
    std::string start_fld_;
    int closing_ = 0, stuck_ = 0;
    size_t last_steps_ = 0;
};

} // namespace walk

// The walk's database: five fields of several widths, none on the design yet.
inline std::vector<FieldDefinition> WalkFields()
{
    const std::pair<const char*, const char*> defs[] = {{"NAME", "@@@@@@@@@@@@@@@@@@@@@@@@"},
                                                        {"ZIP", "99999"},
                                                        {"STATE", "@"},
                                                        {"PRICE", "9999.99"},
                                                        {"CITY", "@@@@@@@@@@@@@@@@@@@@"}};
    std::vector<FieldDefinition> fields;
    for (const auto& [name, format] : defs) {
        FieldDefinition f;
        f.name = name;
        f.format = format;
        f.length = static_cast<int>(std::string(format).size());
        fields.push_back(f);
    }
    return fields;
}

struct WalkResult {
    std::string finding; // "" when the rule held and undo gave the start back
    bool undone = false; // the walk ended at the start, undone
    int looks = 0;       // checks of the rule on the design surface
    size_t most_steps = 0;
};

// The first walks: the faults the rule was made for, one each. Default Screen puts the five
// fields on rows 11-15 from column 22 (NAME, ZIP, STATE, PRICE, CITY); the cursor starts at
// 1,1; the field list shows CITY, NAME, PRICE, STATE, ZIP.
struct SeedWalk {
    const char* what;
    std::vector<WalkStep> steps;
};

inline std::vector<SeedWalk> WalkSeeds()
{
    const WalkStep layout = {kWalkFile, 1, 0}, home = {kWalkMove, 0, 0}, ins = {kWalkIns, 0, 0};
    const auto down = [](int n) { return WalkStep{kWalkDown, static_cast<uint8_t>(n - 1), 0}; };
    const auto right = [](int n) { return WalkStep{kWalkRight, static_cast<uint8_t>(n - 1), 0}; };
    const auto edit = [](int n) { return WalkStep{kWalkEdit, static_cast<uint8_t>(n - 1), 0}; };
    const auto place = [](int field) { // F2, the field-th of the list, Insert
        return WalkStep{kWalkInsertField, static_cast<uint8_t>(field), 1};
    };
    const WalkStep to_79[] = {right(32), right(32), right(14)};
    return {
        {"insert column inside NAME", {layout, down(8), down(2), right(30), edit(5)}},
        {"delete column inside NAME", {layout, down(8), down(2), right(30), edit(6)}},
        {"insert line pushes a row-25 field off", {{kWalkUp, 0, 0}, place(0), down(1), edit(3)}},
        {"center line moves NAME", {layout, down(8), down(2), edit(2)}},
        {"copy of above line over ZIP", {layout, down(8), down(4), edit(1)}},
        {"a placeholder cut at column 80, then insert column at 1,1",
         {right(32), right(32), right(10), place(0), home, edit(5)}},
        {"a figure across a placeholder", {layout, down(8), right(25), {kWalkDraw, 0, 4}}},
        {"F2 over another field's placeholder", {layout, down(8), down(3), right(21), place(0)}},
        {"typing in insert mode pushes a placeholder off column 80",
         {to_79[0], to_79[1], to_79[2], place(1), home, ins, {kWalkType, 0, 1}}},
        {"Del pulls a placeholder cut at column 80 left",
         {to_79[0], to_79[1], to_79[2], place(1), home, {kWalkDelete, 0, 0}}},
        // NAME ends at 11,45: a block typed, inserted or pulled to 11,46 would join it.
        {"a block typed against a placeholder's end",
         {layout, down(8), down(2), right(32), right(13), {kWalkType, 3, 0}}},
        {"a block inserted against a placeholder's end",
         {layout, down(8), down(2), right(32), right(13), ins, {kWalkType, 3, 0}}},
        {"Del pulls a block against a placeholder's end",
         {layout,
          down(8),
          down(2),
          right(32),
          right(14),
          {kWalkType, 3, 0},
          {kWalkLeft, 1, 0},
          {kWalkDelete, 0, 0}}},
        {"a block pasted against a placeholder's end",
         {layout,
          down(8),
          down(2),
          right(32),
          right(14),
          {kWalkType, 3, 0},
          {kWalkLeft, 0, 0},
          {kWalkShiftMark, 0, 3},
          {kWalkBlockKey, 0, 0},
          {kWalkLeft, 1, 0},
          {kWalkBlockKey, 2, 0}}},
        // Found by the walk: CITY placed at 5,76 (cut to five cells), cut as a block and
        // pasted at 5,1, where five blocks are not its placeholder.
        {"a placeholder cut at column 80, cut and pasted where it is not cut",
         {{12, 15, 194},
          {8, 216, 199},
          {13, 255, 12},
          {15, 157, 186},
          {4, 146, 203},
          {15, 242, 2}}},
        // Found by the walk too: NAME cut at 1,61 as a block, placed again, and the block
        // pasted over its new placeholder, where the cut one would not land whole.
        {"a cut placeholder pasted over its own field's new place",
         {{12, 59, 8},
          {8, 115, 215},
          {14, 194, 130},
          {15, 115, 94},
          {17, 183, 67},
          {14, 12, 243},
          {8, 49, 10},
          {15, 8, 105}}},
        // ZIP placed at 1,21-25 against a block at 1,26.
        {"F2 puts a placeholder's end against a block",
         {right(25), {kWalkType, 3, 0}, home, right(20), place(4)}},
    };
}

// Runs a walk in the current folder on a fresh database W (W.FLD and its key indexes).
inline WalkResult WalkEditor(const std::vector<WalkStep>& steps)
{
    static const char* const kFiles[] = {"W.FLD", "W.key", "W.F1", "W.F2"};
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(".", ec))
        std::filesystem::remove_all(entry.path(), ec);
    CreateDatabase("W", WalkFields());
    std::vector<Key> keys;
    for (const WalkStep& s : steps)
        walk::StepKeys(s, keys);
    walk::WalkKeyboard keyboard(keys, kFiles[0]);
    // No program of the PATH is started by To TAMRIX or To MOLVEK here.
    std::filesystem::create_directory("no-programs", ec);
    const char* path = std::getenv("PATH");
    const std::string old_path = path ? path : "";
    setenv("PATH", (std::filesystem::current_path() / "no-programs").c_str(), 1);
    Screen screen;
    Console console(screen, keyboard);
    Program p(console);
    keyboard.program = &p;
    p.database_name = "W.FLD";
    p.base_name = "W";
    std::string ended;
    try {
        OpenProgramDatabase(p);
        EditScreen(p);
    } catch (const ScriptEnd&) {
    } catch (const std::exception& e) { // Fatal, or a file error no command caught
        ended = std::string("the editor ended with: ") + e.what() + "\n";
    }
    setenv("PATH", old_path.c_str(), 1);
    return {keyboard.finding.empty() ? ended : keyboard.finding, keyboard.undone, keyboard.looks,
            keyboard.most_steps};
}

} // namespace zorbix::test
