// Screen files kept in git: `render --to text -o -` as the textconv of their diff, and
// `check` as a pre-commit hook, each set up as the README shows.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "recfield/recfield_lib.h"
#include "run_binary.h"
#include "support/field_definition.h"
#include "support/missing_tool.h"
#include "support/placeholder.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

namespace fs = std::filesystem;
using test::Shell;
using test::WriteFile;

// `command` in the repository, its standard error with its output.
std::string Git(const std::string& command, int* status = nullptr)
{
    return Shell("git " + command + " 2>&1", status);
}

// A repository of its own, its settings kept from the user's and the system's.
class GitRepository {
  public:
    GitRepository()
    {
        setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
        setenv("GIT_CONFIG_GLOBAL", "/dev/null", 1);
        int status = -1;
        Git("init -q .", &status);
        EXPECT_EQ(status, 0);
        Git("config user.name Tester");
        Git("config user.email tester@localhost");
    }

  private:
    test::TempDir dir_;
};

std::string Missing()
{
    int status = 0;
    Shell("command -v git >/dev/null 2>&1", &status);
    return status == 0 ? "" : "git is missing (scripts/bootstrap.sh test installs it)";
}

TEST(ScreensInGit, TheTextconvShowsTheChangedLineAsText)
{
    SKIP_WHEN_MISSING(Missing());
    GitRepository repository;
    const std::string box = "\xC9\xCD\xCD\xBB";
    WriteFile("CUST.SCR", test::ScreenBytes({{1, box}, {3, "Name: old"}}, "SAMPLE.FLD"));
    int status = -1;
    Git("add CUST.SCR && git commit -q -m one", &status);
    ASSERT_EQ(status, 0);
    WriteFile("CUST.SCR", test::ScreenBytes({{1, box}, {3, "Name: new"}}, "SAMPLE.FLD"));
    Git("commit -q -a -m two", &status);
    ASSERT_EQ(status, 0);

    // Without the two lines git sees the bytes: one line of 2080, changed as a whole.
    const std::string bytes = Git("diff HEAD~1 HEAD");
    EXPECT_EQ(bytes.find("\n+Name: new\n"), std::string::npos) << bytes;

    WriteFile(".gitattributes", "*.SCR diff=zorbix\n");
    Git("config diff.zorbix.textconv \"'" + std::string(ZORBIX_PATH) + "' render --to text -o -\"");
    const std::string diff = Git("diff HEAD~1 HEAD", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(diff.find("\n ╔══╗\n"), std::string::npos) << diff;
    EXPECT_NE(diff.find("\n-Name: old\n+Name: new\n"), std::string::npos) << diff;
    EXPECT_EQ(diff.find("Binary"), std::string::npos) << diff;

    // The working tree's change too; and the textconv writes no file beside the screen.
    WriteFile("CUST.SCR", test::ScreenBytes({{1, box}, {3, "Name: newer"}}, "SAMPLE.FLD"));
    EXPECT_NE(Git("diff").find("\n-Name: new\n+Name: newer\n"), std::string::npos);
    EXPECT_FALSE(fs::exists("CUST.txt"));
    const test::Ran ran =
        test::RunBinary(ZORBIX_PATH, {"render", "--to", "text", "-o", "-", "CUST.SCR"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.err, "");
    const std::string text = "╔══╗\n\nName: newer\n";
    EXPECT_EQ(ran.out.substr(0, text.size()), text);
    EXPECT_FALSE(fs::exists("CUST.txt"));
}

TEST(ScreensInGit, CheckAsAPreCommitHookKeepsOutAScreenWithAProblem)
{
    SKIP_WHEN_MISSING(Missing());
    GitRepository repository;
    FieldDefinition name = test::Field("NAME", "#####");
    name.row = 2;
    name.col = 7;
    CreateDatabase("SAMPLE", {name});
    const std::string hook = ".git/hooks/pre-commit";
    WriteFile(hook, "#!/bin/sh\n"
                    "git diff --cached --name-only --diff-filter=ACMR -z -- '*.SCR' |\n"
                    "    xargs -0 -r -n 1 '" +
                        std::string(ZORBIX_PATH) + "' check\n");
    ASSERT_EQ(chmod(hook.c_str(), 0755), 0);

    WriteFile("GOOD.SCR", test::ScreenBytes({{2, "Name: " + test::Blocks(5)}}, "SAMPLE.FLD"));
    int status = -1;
    Git("add GOOD.SCR SAMPLE.FLD && git commit -q -m good", &status);
    EXPECT_EQ(status, 0);

    WriteFile("BAD.SCR", test::ScreenBytes({{2, "Name: " + test::Blocks(3)}}, "SAMPLE.FLD"));
    const std::string said = Git("add BAD.SCR && git commit -q -m bad", &status);
    EXPECT_NE(status, 0);
    EXPECT_NE(said.find("BAD.SCR:2:7: the placeholder of field NAME"), std::string::npos) << said;
    EXPECT_EQ(Git("log --format=%s"), "good\n");
}

} // namespace
} // namespace zorbix
