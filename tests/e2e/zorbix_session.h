// zorbix in tmux in a fresh folder holding the sample database, under a shell that stays
// behind it, so that the terminal it leaves and its exit status can be read.
#pragma once

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace zorbix::test {

struct Zorbix {
    Zorbix() : Zorbix("", "", "") {}
    // Under TERM=`term` (tmux's own when empty), with `args` after the program and `env`
    // (assignments) before it.
    Zorbix(const std::string& term, const std::string& args, const std::string& env)
        : tmux(dir.Path(), "sh -c '" + env + (term.empty() ? "" : " TERM=" + term) +
                               " XDG_STATE_HOME=" + dir.Path() + "/.state " + ZORBIX_BIN + args +
                               "; echo \"[zorbix exited $?]\"; exec sleep 600'")
    {
    }
    TempDir dir;
    bool sample_made = MakeSample();
    // Unsaved work is kept in the session's own state folder, never the user's.
    TmuxSession tmux;

    static bool MakeSample()
    {
        int status = 0;
        Shell(std::string(RECFIELD_BIN) + " create SAMPLE " + SAMPLE_DIR + "/SAMPLE.def 2>&1",
              &status);
        return status == 0;
    }
    // The program's own pid (the pane runs the shell).
    int Pid() const { return std::atoi(Shell("pgrep -P " + std::to_string(tmux.Pid())).c_str()); }
    // The exit status once the program has ended, or -1.
    int WaitForExit() const
    {
        if (!tmux.WaitForText("[zorbix exited "))
            return -1;
        const std::string text = tmux.Capture();
        return std::atoi(text.c_str() + text.find("[zorbix exited ") + 15);
    }
    // Through the start-up choice to the editor on the sample database.
    void ReachEditor()
    {
        ASSERT_TRUE(sample_made);
        ASSERT_TRUE(tmux.WaitForText("SELECT")) << tmux.Capture();
        tmux.Keys({"S"});
        ASSERT_TRUE(tmux.WaitForRow(25, "ESC = cmds")) << tmux.Capture();
    }
};

} // namespace zorbix::test
