// Unsaved work through the real program: killed while editing, started again in the same
// folder, the design comes back cell for cell, or is gone with its file when refused.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/zorbix_session.h"

namespace zorbix::test {
namespace {

namespace fs = std::filesystem;

const char* const kTerminals[] = {"tmux-256color", "screen", "xterm-256color"};

// One working folder with the sample database and a state folder of its own, in which
// zorbix can be started more than once.
struct Folder {
    TempDir dir;
    bool sample_made = Zorbix::MakeSample();
    std::string state = dir.Path() + "/.state";

    std::unique_ptr<TmuxSession> Start(const std::string& term) const
    {
        return std::make_unique<TmuxSession>(
            dir.Path(), "sh -c 'TERM=" + term + " XDG_STATE_HOME=" + state + " " + ZORBIX_BIN +
                            "; echo \"[zorbix exited $?]\"; exec sleep 600'");
    }
    // The recovery files in the state folder (not the locks beside them).
    std::vector<std::string> Kept() const
    {
        std::vector<std::string> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(state + "/zorbix", ec))
            if (entry.path().extension() != ".lock")
                files.push_back(entry.path().string());
        return files;
    }
    std::string KeptBytes() const
    {
        const auto files = Kept();
        return files.size() == 1 ? ReadFile(files[0]) : "";
    }
};

// Clock ticks of CPU the process has used, user and system.
long CpuTicks(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::atol(field.c_str());
        if (i == 15) {
            stime = std::atol(field.c_str());
            break;
        }
    }
    return utime + stime;
}

int ProgramPid(const TmuxSession& tmux)
{
    return std::atoi(Shell("pgrep -P " + std::to_string(tmux.Pid())).c_str());
}

// The colour codes "3x" and "4x" as they show, reverse video resolved.
std::pair<std::string, std::string> AsShown(const std::string& fg, const std::string& bg, bool rev)
{
    if (!rev)
        return {fg, bg};
    if (fg.size() != 2 || bg.size() != 2)
        return {"?", "?"};
    return {std::string("3") + bg[1], std::string("4") + fg[1]};
}

// Rows 1-24 as cells: each character with the colour codes in effect ("37 44"); a blank's
// foreground does not show, so it is left out. Colours run on from row to row.
// (A row's trailing blanks in its last colours are dropped, as tmux drops cleared ones.)
std::vector<std::string> DesignRows(const TmuxSession& tmux)
{
    std::istringstream lines(tmux.Capture(true));
    std::vector<std::string> rows;
    std::string fg = "?", bg = "?";
    bool rev = false;
    for (std::string line; rows.size() < 24 && std::getline(lines, line);) {
        std::string row;
        for (size_t i = 0; i < line.size();) {
            if (line.compare(i, 2, "\x1b[") == 0) {
                const size_t end = line.find('m', i);
                std::stringstream codes(line.substr(i + 2, end - i - 2));
                for (std::string code; std::getline(codes, code, ';');) {
                    if (code == "0")
                        fg = bg = "?", rev = false;
                    else if (code == "7" || code == "27")
                        rev = code == "7";
                    else if (code.size() == 2 && code[0] == '3')
                        fg = code;
                    else if (code.size() == 2 && code[0] == '4')
                        bg = code;
                }
                i = end + 1;
                continue;
            }
            size_t n = 1; // one UTF-8 character
            while (i + n < line.size() && (static_cast<uint8_t>(line[i + n]) & 0xC0) == 0x80)
                ++n;
            const std::string ch = line.substr(i, n);
            const auto [shown_fg, shown_bg] = AsShown(fg, bg, rev);
            row += "[" + ch + (ch == " " ? "" : shown_fg) + " " + shown_bg + "]";
            i += n;
        }
        // tmux leaves out blanks at the end of a row that ncurses cleared rather than wrote.
        const std::string trailing = "[  " + AsShown(fg, bg, rev).second + "]";
        while (row.size() >= trailing.size() &&
               row.compare(row.size() - trailing.size(), trailing.size(), trailing) == 0)
            row.erase(row.size() - trailing.size());
        rows.push_back(row);
    }
    return rows;
}

// The foreground and background colour codes in effect where `text` starts on the pane,
// e.g. "37 44" (colours run on from row to row); "" when the pane does not show it.
std::string ColoursAt(const TmuxSession& tmux, const std::string& text)
{
    const std::string pane = tmux.Capture(true);
    const size_t at = pane.find(text);
    if (at == std::string::npos)
        return "";
    std::string fg = "?", bg = "?";
    bool rev = false;
    for (size_t esc = pane.find("\x1b["); esc < at; esc = pane.find("\x1b[", esc + 1)) {
        const size_t end = pane.find('m', esc);
        std::stringstream codes(pane.substr(esc + 2, end - esc - 2));
        for (std::string code; std::getline(codes, code, ';');) {
            if (code.size() == 2 && code[0] == '3')
                fg = code;
            else if (code.size() == 2 && code[0] == '4')
                bg = code;
            else if (code == "0")
                fg = bg = "?", rev = false;
            else if (code == "7" || code == "27")
                rev = code == "7";
        }
    }
    const auto [shown_fg, shown_bg] = AsShown(fg, bg, rev);
    return shown_fg + " " + shown_bg;
}

void ToEditor(TmuxSession& tmux)
{
    ASSERT_TRUE(tmux.WaitForText("SELECT")) << tmux.Capture();
    tmux.Keys({"S"});
}

// Types a design with text and the field NAME at row 3, column 1.
void TypeADesign(TmuxSession& tmux)
{
    ASSERT_TRUE(tmux.WaitForRow(25, "ESC = cmds")) << tmux.Capture();
    tmux.Literal("Hello");
    tmux.Keys({"Enter"});
    tmux.Literal("World");
    tmux.Keys({"Enter", "F2"});
    ASSERT_TRUE(tmux.WaitForText("ADDRESS")) << tmux.Capture();
    tmux.Keys({"N", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Insert")) << tmux.Capture();
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitForRow(25, "F3 = Disp Info :NAME")) << tmux.Capture();
    tmux.Keys({"Up"});
    tmux.Literal("!");
    ASSERT_TRUE(tmux.WaitForRow(2, "!")) << tmux.Capture();
}

TEST(Recovery, KilledWhileEditingTheDesignComesBackCellForCell)
{
    for (const char* term : kTerminals) {
        SCOPED_TRACE(term);
        Folder folder;
        ASSERT_TRUE(folder.sample_made);
        std::vector<std::string> before;
        {
            auto tmux = folder.Start(term);
            ToEditor(*tmux);
            TypeADesign(*tmux);
            // Written within a second of the last change, without another key.
            ASSERT_TRUE(tmux->WaitFor([&] {
                return folder.KeptBytes().find("!orld") != std::string::npos;
            })) << "no recovery file";
            before = DesignRows(*tmux);
            ::kill(ProgramPid(*tmux), SIGKILL);
            ASSERT_TRUE(tmux->WaitForText("[zorbix exited 137]")) << tmux->Capture();
        }
        auto tmux = folder.Start(term);
        ToEditor(*tmux);
        ASSERT_TRUE(tmux->WaitForText("Recover it? (Y/N)")) << tmux->Capture();
        const std::string asked = tmux->Capture();
        EXPECT_NE(asked.find("A design of SAMPLE.FLD was not saved"), std::string::npos) << asked;
        // The box in the design colours, the question in reverse.
        EXPECT_EQ(ColoursAt(*tmux, "A design of SAMPLE.FLD"), "37 44") << tmux->Capture(true);
        EXPECT_EQ(ColoursAt(*tmux, "Recover it? (Y/N)"), "34 47") << tmux->Capture(true);
        tmux->Keys({"y"});
        ASSERT_TRUE(tmux->WaitForRow(25, "ESC = cmds")) << tmux->Capture();
        ASSERT_TRUE(tmux->WaitForRow(1, "Hello")) << tmux->Capture();
        EXPECT_EQ(DesignRows(*tmux), before);
        EXPECT_EQ(tmux->Format("#{cursor_y} #{cursor_x}"), "0 0");
        // The field map comes from the record: the field is known on its cells.
        tmux->Keys({"Down", "Down"});
        EXPECT_TRUE(tmux->WaitForRow(25, "F3 = Disp Info :NAME")) << tmux->Capture();
        EXPECT_EQ(folder.Kept().size(), 1u); // kept until it is saved
    }
}

TEST(Recovery, RefusedTheDesignIsGoneAndSoIsItsFile)
{
    Folder folder;
    ASSERT_TRUE(folder.sample_made);
    {
        auto tmux = folder.Start("tmux-256color");
        ToEditor(*tmux);
        TypeADesign(*tmux);
        ASSERT_TRUE(tmux->WaitFor([&] { return !folder.KeptBytes().empty(); }));
        ::kill(ProgramPid(*tmux), SIGKILL);
        ASSERT_TRUE(tmux->WaitForText("[zorbix exited 137]")) << tmux->Capture();
    }
    auto tmux = folder.Start("tmux-256color");
    ToEditor(*tmux);
    ASSERT_TRUE(tmux->WaitForText("Recover it? (Y/N)")) << tmux->Capture();
    tmux->Keys({"N"});
    ASSERT_TRUE(tmux->WaitForRow(25, "ESC = cmds")) << tmux->Capture();
    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(tmux->Row(row), std::string(80, ' ')) << row;
    EXPECT_TRUE(folder.Kept().empty());
}

TEST(Recovery, OnceWrittenTheProgramSleepsAgain)
{
    Folder folder;
    ASSERT_TRUE(folder.sample_made);
    auto tmux = folder.Start("tmux-256color");
    ToEditor(*tmux);
    ASSERT_TRUE(tmux->WaitForRow(25, "ESC = cmds")) << tmux->Capture();
    tmux->Literal("x");
    ASSERT_TRUE(tmux->WaitFor([&] { return !folder.KeptBytes().empty(); }));
    const int pid = ProgramPid(*tmux);
    const long ticks = CpuTicks(pid);
    tmux->WaitFor([] { return false; }, std::chrono::milliseconds(1000));
    // A wait that kept waking would spend most of the second; a blocked one spends nothing.
    EXPECT_LE(CpuTicks(pid) - ticks, 2);
}

TEST(Recovery, WrittenWhileTypingGoesOnWithoutAPause)
{
    Folder folder;
    ASSERT_TRUE(folder.sample_made);
    auto tmux = folder.Start("tmux-256color");
    ToEditor(*tmux);
    ASSERT_TRUE(tmux->WaitForRow(25, "ESC = cmds")) << tmux->Capture();
    // Keys keep coming, never resting long; the file must not wait for the end.
    bool kept_while_typing = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(4000);
    for (int i = 0; std::chrono::steady_clock::now() < end && !kept_while_typing; ++i) {
        tmux->Literal(std::string(1, static_cast<char>('a' + i % 26)));
        kept_while_typing = !folder.KeptBytes().empty();
    }
    EXPECT_TRUE(kept_while_typing);
}

TEST(Recovery, AClosedTerminalLeavesTheDesignToRecover)
{
    Folder folder;
    ASSERT_TRUE(folder.sample_made);
    auto tmux = folder.Start("xterm-256color");
    ToEditor(*tmux);
    ASSERT_TRUE(tmux->WaitForRow(25, "ESC = cmds")) << tmux->Capture();
    tmux->Literal("Closed in a hurry");
    ASSERT_TRUE(tmux->WaitForRow(1, "Closed in a hurry")) << tmux->Capture();
    ::kill(ProgramPid(*tmux), SIGHUP); // as a closing terminal window does
    ASSERT_TRUE(tmux->WaitForText("[zorbix exited")) << tmux->Capture();
    EXPECT_NE(folder.KeptBytes().find("Closed in a hurry"), std::string::npos);
}

// The line `recfield list` prints for the field NAME.
std::string ListedName(const Folder& folder)
{
    std::istringstream lines(
        Shell("cd " + folder.dir.Path() + " && " + RECFIELD_BIN + " list SAMPLE.FLD"));
    for (std::string line; std::getline(lines, line);)
        if (line.find(" NAME ") != std::string::npos)
            return line;
    return "";
}

TEST(Recovery, UndoingAPlacementLeavesTheFieldUnplacedOnDisk)
{
    Folder folder;
    ASSERT_TRUE(folder.sample_made);
    auto tmux = folder.Start("xterm-256color");
    ToEditor(*tmux);
    ASSERT_TRUE(tmux->WaitForRow(25, "ESC = cmds")) << tmux->Capture();
    tmux->Keys({"Down", "Down", "Down", "Down", "F2"});
    ASSERT_TRUE(tmux->WaitForText("ADDRESS")) << tmux->Capture();
    tmux->Keys({"N", "Enter"});
    ASSERT_TRUE(tmux->WaitForText("Insert")) << tmux->Capture();
    tmux->Keys({"Enter"});
    ASSERT_TRUE(tmux->WaitForRow(25, "F3 = Disp Info :NAME")) << tmux->Capture();
    EXPECT_NE(ListedName(folder).find("  5   1"), std::string::npos) << ListedName(folder);
    tmux->Keys({"C-z"});
    ASSERT_TRUE(tmux->WaitFor([&] { return tmux->Row(5) == std::string(80, ' '); }))
        << tmux->Capture();
    EXPECT_TRUE(tmux->WaitForRow(25, "Row = 5 "));
    EXPECT_EQ(tmux->Row(25).find("F3 = Disp Info"), std::string::npos) << tmux->Row(25);
    EXPECT_NE(ListedName(folder).find("  0   0"), std::string::npos) << ListedName(folder);
    tmux->Keys({"C-y"});
    ASSERT_TRUE(tmux->WaitForRow(25, "F3 = Disp Info :NAME")) << tmux->Capture();
    EXPECT_NE(ListedName(folder).find("  5   1"), std::string::npos) << ListedName(folder);
}

TEST(Recovery, UndoAfterAMistakenClear)
{
    Folder folder;
    ASSERT_TRUE(folder.sample_made);
    auto tmux = folder.Start("screen");
    ToEditor(*tmux);
    ASSERT_TRUE(tmux->WaitForRow(25, "ESC = cmds")) << tmux->Capture();
    tmux->Literal("Keep me");
    ASSERT_TRUE(tmux->WaitForRow(1, "Keep me")) << tmux->Capture();
    const auto before = DesignRows(*tmux);
    tmux->Keys({"F1"});
    ASSERT_TRUE(tmux->WaitForText("Main Menu")) << tmux->Capture();
    tmux->Keys({"2"});
    ASSERT_TRUE(tmux->WaitForText("[Menu]")) << tmux->Capture();
    tmux->Keys({"8"});
    ASSERT_TRUE(tmux->WaitFor([&] { return tmux->Row(1) == std::string(80, ' '); }))
        << tmux->Capture();
    tmux->Keys({"C-z"});
    ASSERT_TRUE(tmux->WaitForRow(1, "Keep me")) << tmux->Capture();
    EXPECT_EQ(DesignRows(*tmux), before);
    tmux->Keys({"C-y"});
    ASSERT_TRUE(tmux->WaitFor([&] { return tmux->Row(1) == std::string(80, ' '); }))
        << tmux->Capture();
}

} // namespace
} // namespace zorbix::test
