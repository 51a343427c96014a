// One editing session on the database T.FLD of the current folder, for the crash sweep to
// kill or starve at each of its writes: the unsaved design is taken back (Y), then the keys
// of the named command run; a message that comes up is closed with a blank. Unsaved work is
// kept in the state folder given as the second argument.
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "editor/edit_screen.h"
#include "editor/program_database.h"
#include "editor/recovery.h"
#include "support/scripted_keyboard.h"
#include "video/console.h"

namespace {

using namespace zorbix;

bool Shows(const Screen& screen, const std::string& text)
{
    for (int row = 1; row <= 25; ++row) {
        std::string line;
        for (int col = 1; col <= 80; ++col)
            line += static_cast<char>(screen.At(row, col).ch);
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

class SweepKeys : public Keyboard {
  public:
    explicit SweepKeys(std::vector<Key> keys) : keys_(keys.begin(), keys.end()) {}
    Key Read(const Screen& screen) override
    {
        if (Shows(screen, "Press any key to continue"))
            return Char(' ');
        if (keys_.empty())
            throw ScriptEnd();
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }

  private:
    std::deque<Key> keys_;
};

std::vector<Key> Times(int n, Key key) { return std::vector<Key>(static_cast<size_t>(n), key); }

std::vector<Key> Join(std::initializer_list<std::vector<Key>> parts)
{
    std::vector<Key> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<Key> Menu(char group, char command) { return {kF1, Char(group), Char(command)}; }

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::map<std::string, std::vector<Key>> commands = {
        {"insert-line", Join({Times(2, kDown), Menu('2', '3')})},
        {"delete-line", Join({Times(5, kDown), Menu('2', '4')})},
        {"insert-column", Join({Times(9, kRight), Menu('2', '5')})},
        {"delete-column", Join({Times(9, kRight), Menu('2', '6')})},
        // Inside NAME (5, 20-29): it moves whole; deleted there, NAME, CITY and PHONE go.
        {"insert-column-inside", Join({Times(4, kDown), Times(22, kRight), Menu('2', '5')})},
        {"delete-column-inside", Join({Times(4, kDown), Times(22, kRight), Menu('2', '6')})},
        {"center-line", Join({Times(4, kDown), Menu('2', '2')})},
        {"insert-typing", Join({Times(4, kDown), {kIns, Char('x')}})}, // NAME moves right
        {"del-pull", Join({Times(4, kDown), {kDel}})},                  // NAME moves left
        {"copy-above", Join({Times(5, kDown), Menu('2', '1')})}, // over CITY
        // NAME placed over CITY: NAME moves, CITY comes off; the notice is closed.
        {"insert-field-over",
         Join({Times(5, kDown), Times(19, kRight), {kF2, kDown, kEnter, kEnter}})},
        {"default-screen", Menu('1', '5')},
        {"default-screen-over", Menu('1', '5')},
        {"default-screen-undo", Join({Menu('1', '5'), {kCtrlZ}})},
        {"default-screen-redo", Join({Menu('1', '5'), {kCtrlZ, kCtrlY}})},
        {"undo", Join({Times(9, kRight), Menu('2', '5'), {kCtrlZ}})},
        {"redo", Join({Times(9, kRight), Menu('2', '5'), {kCtrlZ, kCtrlY}})},
        {"recover", {}},
        // NAME's and CITY's rows, labels and placeholders, cut; then pasted on row 15.
        {"cut",
         Join({Times(4, kDown), Times(3, kRight), {kShiftDown}, Times(26, kShiftRight), {kCtrlX}})},
        {"cut-paste", Join({Times(4, kDown),
                            Times(3, kRight),
                            {kShiftDown},
                            Times(26, kShiftRight),
                            {kCtrlX},
                            Times(9, kDown),
                            {kCtrlV}})},
    };
    const auto it = commands.find(argv[1]);
    if (it == commands.end())
        return 2;
    std::vector<Key> keys = {Char('Y')}; // "Recover it? (Y/N)"
    keys.insert(keys.end(), it->second.begin(), it->second.end());
    Screen screen;
    SweepKeys keyboard(keys);
    Console console(screen, keyboard);
    Program p(console);
    p.database_name = "T.FLD";
    p.base_name = "T";
    p.changes.recovery.folder = argv[2];
    try {
        OpenProgramDatabase(p);
        OfferRecovery(p);
        EditScreen(p);
    } catch (const ScriptEnd&) {
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
