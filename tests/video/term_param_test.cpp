// The output stage expands capabilities with parameters itself; the curses library's own
// expansion is the reference, over every terminal type installed here.
#include "video/term_param.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// Checks ExpandParams from two sides. Where a capability is well formed, its output must equal
// that of the curses library's tiparm, first for the capabilities of the installed terminal types
// and then for handwritten strings that use further operators. Where it is damaged, only the
// length of the result is bounded, since there is no agreed answer to compare with. The installed
// types are found by walking the terminfo directories, and each is loaded, compared and freed
// before the next.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace zorbix {
namespace {

std::string Reference(const std::string& cap, int a, int b)
{
    // tiparm returns a pointer into the library's own storage, so the result is copied into a
    // string before another call can overwrite it. A null result counts as an empty expansion.
    const char* out = tiparm(cap.c_str(), a, b);
    return out == nullptr ? "" : out;
}

std::set<std::string> InstalledTypes()
{
    // A set, because the same type may lie in more than one directory; it is then tested once.
    std::set<std::string> names;
    for (const char* dir : {"/usr/share/terminfo", "/lib/terminfo", "/etc/terminfo"}) {
        std::error_code error;
        // The error_code forms do not throw: a directory that does not exist sets error and is
        // passed over.
        for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_regular_file())
                names.insert(it->path().filename().string());
    }
    return names;
}

TEST(ExpandParams, AgreesWithTheCursesLibraryOnEveryInstalledType)
{
    const std::set<std::string> names = InstalledTypes();
    ASSERT_FALSE(names.empty());
    int checked = 0;
    for (const std::string& name : names) {
        int error = 0;
        // With an error pointer given, setupterm returns on failure instead of ending the program,
        // so an unreadable entry is merely skipped.
        if (setupterm(name.c_str(), -1, &error) != OK)
            continue;
        for (const char* cap_name : {"cup", "hpa", "vpa", "cuf", "cub", "cuu", "cud", "ech", "rep",
                                     "setaf", "setab", "Ss"}) {
            std::string key = cap_name;
            const char* value = tigetstr(key.data());
            // Null means the type lacks the capability, -1 that the name is not a string
            // capability.
            if (value == nullptr || value == reinterpret_cast<char*>(-1))
                continue;
            const std::string cap = value;
            if (cap.find("%s") != std::string::npos || cap.find("%l") != std::string::npos)
                continue; // string parameters: never passed
            SCOPED_TRACE(name + " " + cap_name);
            // Only cup is tried with two varying parameters, 25 x 80 pairs; the others get 0 to
            // 255 in the first.
            const bool two = key == "cup";
            for (int a = 0; a < (two ? 25 : 256); ++a)
                for (int b = 0; b < (two ? 80 : 1); ++b) {
                    // rep takes the character first and the count second, so the loop's value
                    // moves to second place.
                    const int first = key == "rep" ? 'x' : a, second = key == "rep" ? a : b;
                    ASSERT_EQ(ExpandParams(cap, first, second), Reference(cap, first, second))
                        << testing::PrintToString(cap) << " with " << first << ", " << second;
                }
            ++checked;
        }
        del_curterm(cur_term);
    }
    // Fails if every type or capability was skipped, which would otherwise pass without a
    // comparison.
    EXPECT_GT(checked, 0);
}

// The parts of the notation the installed types may not use.
TEST(ExpandParams, EveryOperatorAgreesWithTheCursesLibrary)
{
    // The second string picks one of three forms by colour number: 3 gives 33m, 15 gives 97m (15 -
    // 8 = 7 after the 9) and 200 gives 38;5;200m.
    const std::vector<std::string> caps = {
        "\x1b[%i%p1%d;%p2%dH",
        "%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
        "%?%p1%{1}%=%tone%e%p1%{2}%=%ttwo%e%p1%{3}%>%t%?%p2%tbig%;%eother%;",
        "%p1%2d|%p1%03d|%p1%x|%p1%X|%p1%o|%p1%:-4d|%p1%#x|%p1% d|%%",
        "%p1%PA%p2%Pb%gb%gA%+%d %p1%p2%*%d %p1%p2%/%d %p1%p2%m%d",
        "%p1%p2%&%d %p1%p2%|%d %p1%p2%^%d %p1%!%d %p1%~%d %p1%p2%A%d %p1%p2%O%d",
        "%'A'%p1%+%c %{100}%p1%-%d %p1%c",
        "%p1%p2%>%d%p1%p2%<%d%p2%p1%=%d",
        "%i%p1%d %p2%d",
        "%p1%{0}%=%t%e%p1%d%;x",
    };
    // A b of 0 also makes the strings with %/ and %m divide by zero, where both expansions must
    // still agree.
    for (const std::string& cap : caps)
        for (int a : {0, 1, 2, 3, 4, 7, 15, 31, 65, 200})
            for (int b : {0, 1, 3, 10}) {
                SCOPED_TRACE(testing::PrintToString(cap));
                EXPECT_EQ(ExpandParams(cap, a, b), Reference(cap, a, b)) << a << ", " << b;
            }
}

// A damaged or hostile terminal description ends the expansion with what it gives, never
// reading past the string or writing without bound.
TEST(ExpandParams, DamagedCapabilitiesEndBounded)
{
    std::string deep; // more pushes than the stack holds
    for (int i = 0; i < 50; ++i)
        deep += "%p1";
    deep += "%d";
    const std::vector<std::string> caps = {
        "%{123", "%'", "%'x", "%P", "%g", "%p", "%p0%d", "%?%t", "%e%e%;", "%?%p1%t%?%t%e",
        "%99999d", "%:", "%:-", "%.", "%c", "%i%i%i%p1%d", "%{2147483647}%{1}%+%d", "%{99999999999}%{3}%*%d", "%{0}%{1}%-%{1}%+%{0}%{1}%-%/%d",
        deep,
        std::string("a\0b", 4) + "%p1%d",
    };
    for (const std::string& cap : caps) {
        SCOPED_TRACE(testing::PrintToString(cap));
        // The allowance is tight enough to catch an unlimited field width: %99999d has 7
        // characters, so at most 71 may come out.
        EXPECT_LE(ExpandParams(cap, 5, 6).size(), cap.size() + 64);
    }
    EXPECT_EQ(ExpandParams("%p1%d", 0).size(), 1u);
}

TEST(ExpandParams, EmptyAndPlainCapabilities)
{
    EXPECT_EQ(ExpandParams("", 3, 4), "");
    EXPECT_EQ(ExpandParams("\x1b[K", 3, 4), "\x1b[K");
    EXPECT_EQ(ExpandParams("%p1%d%", 7), "7%"); // a lone % at the end stays as it is
}

} // namespace
} // namespace zorbix
