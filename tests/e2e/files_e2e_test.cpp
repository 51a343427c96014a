// Hostile files met by the real program at start-up: a message on the screen at once (no
// hang in open), the choice again after a key, and nothing written.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "e2e/tmux_session.h"
#include "e2e/zorbix_session.h"
#include "support/temp_dir.h"

namespace zorbix::test {
namespace {

TEST(HostileFilesE2e, SpecialAndDamagedDatabasesAreRefusedWithoutHanging)
{
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* message; // a part of the message's first line
    };
    const Case cases[] = {
        {"a FIFO as the .key",
         [] {
             std::remove("SAMPLE.key");
             mkfifo("SAMPLE.key", 0644);
         },
         "Cannot open SAMPLE.key: not a regular file"},
        {"a FIFO as node file 2",
         [] {
             std::remove("SAMPLE.F2");
             mkfifo("SAMPLE.F2", 0644);
         },
         "Cannot open SAMPLE.F2: not a regular file"},
        {"a .FLD cut to 500 bytes",
         [] { WriteFile("SAMPLE.FLD", ReadFile("SAMPLE.FLD").substr(0, 500)); },
         "SAMPLE.FLD is damaged: its size, 500 bytes,"},
    };
    for (const char* term : {"tmux-256color", "screen"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(term) + ": " + c.what);
            TempDir dir;
            ASSERT_TRUE(Zorbix::MakeSample());
            TmuxSession tmux(dir.Path(),
                             std::string("sh -c 'XDG_STATE_HOME=") + dir.Path() + "/.state " +
                                 ZORBIX_BIN + "; exec sleep 600'",
                             80, 25, term);
            ASSERT_TRUE(tmux.WaitForText("SELECT")) << tmux.Capture();
            c.damage();
            const std::string fld = ReadFile("SAMPLE.FLD");
            tmux.Keys({"S"});
            ASSERT_TRUE(tmux.WaitForText(c.message)) << tmux.Capture();
            ASSERT_TRUE(tmux.WaitForText("Press any key to continue")) << tmux.Capture();
            EXPECT_EQ(tmux.Format("#{cursor_flag}"), "0");
            tmux.Keys({"Space"});
            // The choice shows under the notice too: wait for the notice to be gone.
            EXPECT_TRUE(tmux.WaitFor([&] {
                return tmux.Capture().find(c.message) == std::string::npos &&
                       tmux.Row(22).find("Select Program Database") != std::string::npos;
            })) << tmux.Capture();
            EXPECT_EQ(ReadFile("SAMPLE.FLD"), fld);
        }
    }
}

} // namespace
} // namespace zorbix::test
