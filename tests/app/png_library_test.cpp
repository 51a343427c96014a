// render --to png where libansilove cannot be loaded: one line naming the package, exit 1
// and no file; the other pictures need no library at all.
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <gtest/gtest.h>

#include "run_binary.h"
#include "support/temp_dir.h"

namespace zorbix {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::RunBinary;
using test::WriteFile;

constexpr char kNeeds[] = "zorbix: PNG output needs libansilove (Debian package libansilove1): ";

// One environment variable set for a scope, as the user's shell would.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        // The old value is copied into a string, since setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // A variable that was unset before is removed again, not left as an empty string.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Kept as a bare pointer, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The sanitizers' runtime insists on coming first; the preloaded stand-in is not theirs.
std::string AsanOptions()
{
    const char* old = std::getenv("ASAN_OPTIONS");
    // An existing value is kept: "a=1" becomes "a=1:verify_asan_link_order=0".
    return (old != nullptr ? std::string(old) + ":" : "") + "verify_asan_link_order=0";
}

std::string Design()
{
    // 80 + 24 * 80 = 2000 bytes of design lines, then 10 + 70 bytes of record 26 with the field
    // file's name, 2080 in all.
    return std::string(80, '\xCD') + std::string(24 * 80, ' ') + "SAMPLE.FLD" +
           std::string(70, ' ');
}

TEST(PngLibrary, NotLoadableSaysWhichPackageAndWritesNothing)
{
    struct Case {
        const char* what;
        const char* variable;
        std::string value;
        std::string reason; // after kNeeds
    };
    const Case cases[] = {
        {"not installed", "LD_PRELOAD", NO_ANSILOVE_PRELOAD,
         "libansilove.so.1: cannot open shared object file: No such file or directory"},
        {"the renderer missing", "LD_LIBRARY_PATH", BROKEN_ANSILOVE_DIR,
         std::string(BROKEN_ANSILOVE_DIR) + "/libansilove.so.1: undefined symbol: ansilove_binary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        WriteFile("DESIGN.SCR", Design());
        // An earlier picture under the name the second run is given with -o; the failed run must
        // leave its bytes alone.
        WriteFile("old.png", "old picture");
        // RunBinary hands its own environment to the program, so these variables must be set
        // before it is called and stay set across both runs.
        const ScopedEnv library(c.variable, c.value);
        const ScopedEnv asan("ASAN_OPTIONS", AsanOptions());
        for (const auto& args : {std::vector<std::string>{"render", "DESIGN.SCR", "--to", "png"},
                                 {"render", "DESIGN.SCR", "--to=png", "-o", "old.png"}}) {
            const test::Ran ran = RunBinary(ZORBIX_PATH, args);
            EXPECT_EQ(ran.status, 1);
            EXPECT_EQ(ran.out, "");
            EXPECT_EQ(ran.err, kNeeds + c.reason + "\n");
        }
        EXPECT_FALSE(fs::exists("DESIGN.png"));
        EXPECT_EQ(ReadFile("old.png"), "old picture");
        // DESIGN.SCR and old.png; a temporary file left behind would make three.
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
    }
}

TEST(PngLibrary, OtherPicturesNeedNoLibrary)
{
    test::TempDir dir;
    WriteFile("DESIGN.SCR", Design());
    const ScopedEnv library("LD_PRELOAD", NO_ANSILOVE_PRELOAD);
    const ScopedEnv asan("ASAN_OPTIONS", AsanOptions());
    struct Case {
        const char* format;
        const char* file;
    };
    for (const Case& c : {Case{"text", "DESIGN.txt"}, {"ansi", "DESIGN.ans"}, {"html", "DESIGN.html"}}) {
        SCOPED_TRACE(c.format);
        const test::Ran ran = RunBinary(ZORBIX_PATH, {"render", "DESIGN.SCR", "--to", c.format});
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(ran.err, "");
        // More than one line's worth of bytes; file_size throws if the file was not made at all.
        EXPECT_GT(fs::file_size(c.file), 80u);
    }
}

} // namespace
} // namespace zorbix
