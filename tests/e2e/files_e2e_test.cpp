// Hostile files met by the real program at start-up: a message on the screen at once (no
// hang in open), the choice again after a key, and nothing written.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zorbix z;
        ASSERT_TRUE(z.sample_made);
        ASSERT_TRUE(z.tmux.WaitForText("SELECT")) << z.tmux.Capture();
        c.damage();
        const std::string fld = ReadFile("SAMPLE.FLD");
        z.tmux.Keys({"S"});
        ASSERT_TRUE(z.tmux.WaitForText(c.message)) << z.tmux.Capture();
        ASSERT_TRUE(z.tmux.WaitForText("Press any key to continue")) << z.tmux.Capture();
        z.tmux.Keys({"Space"});
        ASSERT_TRUE(z.tmux.WaitForRow(22, "Select Program Database")) << z.tmux.Capture();
        EXPECT_EQ(z.tmux.Format("#{cursor_flag}"), "0");
        EXPECT_EQ(ReadFile("SAMPLE.FLD"), fld);
    }
}

} // namespace
} // namespace zorbix::test
