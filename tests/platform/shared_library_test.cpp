/*
 * Loads one library that does not exist and one that does, and checks that faults are reported
 * through Error() and null pointers.
 */
#include "platform/shared_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace zorbix {
namespace {

TEST(SharedLibrary, MissingLibraryOrFunctionSaysWhich)
{
    SharedLibrary missing("libzorbix-no-such-library.so.9");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.Symbol("getpid"), nullptr);
    EXPECT_NE(missing.Error().find("libzorbix-no-such-library.so.9"), std::string::npos)
        << missing.Error();

    SharedLibrary libc("libc.so.6");
    ASSERT_TRUE(libc.IsOpen()) << libc.Error();
    EXPECT_EQ(libc.Error(), "");
    // decltype gives the looked-up address the real signature of getpid, so it can be called and
    // compared with the direct call.
    const auto pid = Function<decltype(&getpid)>(libc, "getpid");
    ASSERT_NE(pid, nullptr);
    EXPECT_EQ(pid(), getpid());
    EXPECT_EQ(libc.Symbol("zorbix_no_such_function"), nullptr);
    EXPECT_EQ(libc.Symbol("zorbix_nor_this_one"), nullptr);
    // The first fault is the one told.
    EXPECT_NE(libc.Error().find("zorbix_no_such_function"), std::string::npos) << libc.Error();
    // Failed lookups do not spoil the library: later ones still succeed.
    EXPECT_NE(libc.Symbol("getppid"), nullptr);
}

} // namespace
} // namespace zorbix
