// The state folder under attack: links, special files and large files in place of the folder
// or of a file in it, with a decoy outside whose bytes must not change.
#include "platform/state_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace zorbix {
namespace {

using test::ReadFile;
using test::WriteFile;
namespace fs = std::filesystem;

const std::string kDecoyBytes = "the user's own file\n";

// Looks at the entry itself, not at a link's target. The result includes the file type bits, so
// callers mask it with 0777. If lstat fails, the failure is recorded and the result is 0.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

// A working folder with a decoy folder and file beside the state folder's place.
struct Folders {
    // Must stay the first member: members are initialised in the order declared, and the paths
    // below are built from dir.Path(), the last one from decoy_dir.
    test::TempDir dir;
    std::string state = dir.Path() + "/home/.local/state/zorbix";
    std::string decoy_dir = dir.Path() + "/decoy";
    std::string decoy = decoy_dir + "/precious.txt";
    // Makes only the decoy. Nothing on the way to the state folder exists yet, so a test that
    // needs its parents creates them, or leaves that to StateFolder.
    Folders()
    {
        fs::create_directories(decoy_dir);
        WriteFile(decoy, kDecoyBytes);
    }
    void ExpectDecoyUntouched() const
    {
        EXPECT_EQ(ReadFile(decoy), kDecoyBytes);
        EXPECT_EQ(fs::directory_iterator(decoy_dir)->path().filename(), "precious.txt");
        // Exactly one entry may be left, so a file or folder created through a link shows up even
        // when precious.txt itself is unchanged.
        EXPECT_EQ(std::distance(fs::directory_iterator(decoy_dir), fs::directory_iterator()), 1);
    }
};

TEST(StateFolder, IsMadePrivateWithItsParentsAndKeepsFilesPrivate)
{
    Folders f;
    StateFolder folder(f.state);
    EXPECT_EQ(ModeOf(f.state) & 0777, 0700u);
    // This parent was missing too, so the constructor made it, and it must be as private as the
    // folder itself.
    EXPECT_EQ(ModeOf(f.dir.Path() + "/home/.local/state") & 0777, 0700u);
    folder.Write("A.unsaved", "one");
    folder.Write("A.unsaved", "two"); // replaced, not appended
    EXPECT_EQ(ReadFile(f.state + "/A.unsaved"), "two");
    EXPECT_EQ(ModeOf(f.state + "/A.unsaved") & 0777, 0600u);
    // The second argument is the largest size Read accepts; a larger file is an error, while a
    // missing one, as in the next line, gives nullopt.
    EXPECT_EQ(folder.Read("A.unsaved", 100), "two");
    EXPECT_EQ(folder.Read("B.unsaved", 100), std::nullopt);
    folder.Remove("A.unsaved");
    folder.Remove("A.unsaved"); // gone already: no error
    EXPECT_FALSE(fs::exists(f.state + "/A.unsaved"));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.state), fs::directory_iterator()), 0);
}

TEST(StateFolder, ALinkOrAFileInThePlaceOfTheFolderIsRefused)
{
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the folders are passed
        // in as an argument.
        void (*make)(const Folders&);
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a link to another folder",
         [](const Folders& f) {
             // The parents have to exist before a link can be put in the folder's place; the other
             // cases do the same.
             fs::create_directories(fs::path(f.state).parent_path());
             fs::create_directory_symlink(f.decoy_dir, f.state);
         },
         "it is a symbolic link"},
        {"a dangling link",
         [](const Folders& f) {
             fs::create_directories(fs::path(f.state).parent_path());
             // The target does not exist. If the link were followed, a new folder would appear
             // inside the decoy folder and its count of entries would be two.
             fs::create_symlink(f.decoy_dir + "/nothing", f.state);
         },
         "it is a symbolic link"},
        {"a regular file",
         [](const Folders& f) {
             fs::create_directories(fs::path(f.state).parent_path());
             WriteFile(f.state, "x");
         },
         "not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders f;
        c.make(f);
        try {
            // The refusal must come from the constructor, before there is an object to read or
            // write with.
            StateFolder folder(f.state);
            ADD_FAILURE() << "opened";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        f.ExpectDecoyUntouched();
    }
}

TEST(StateFolder, HostileEntriesInTheFolderAreNeverFollowed)
{
    struct Case {
        const char* name;
        void (*make)(const Folders&, const std::string& path);
        const char* says; // what Read says
    };
    const std::vector<Case> cases = {
        {"a link to the decoy",
         [](const Folders& f, const std::string& path) { fs::create_symlink(f.decoy, path); },
         "symbolic link"},
        {"a FIFO", [](const Folders&, const std::string& path) { ::mkfifo(path.c_str(), 0600); },
         "not a regular file"},
        {"a folder", [](const Folders&, const std::string& path) { fs::create_directory(path); },
         "not a regular file"},
        {"a file too large",
         [](const Folders&, const std::string& path) { WriteFile(path, std::string(200, 'x')); },
         "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders f;
        // Comes before the hostile entry is made, because the constructor creates the folder that
        // the entry is put into.
        StateFolder folder(f.state);
        const std::string path = f.state + "/A.unsaved";
        c.make(f, path);
        try {
            // The limit of 100 is what makes the 200-byte file too large. The FIFO has no writer,
            // so a read that waited for one would never return.
            folder.Read("A.unsaved", 100);
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // Setting aside must work for each kind of entry that Read refuses, links and folders
        // included. It returns the new name without the folder, hence the joined path below.
        const std::string aside = folder.SetAside("A.unsaved");
        EXPECT_EQ(aside, "A.unsaved.damaged");
        // symlink_status reports on the link itself; a plain exists would follow it to the decoy,
        // which is always there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
        EXPECT_TRUE(fs::exists(fs::symlink_status(f.state + "/" + aside)));
        f.ExpectDecoyUntouched();
    }
    // Writing where a link stands replaces the link, never the file it points to.
    Folders f;
    StateFolder folder(f.state);
    fs::create_symlink(f.decoy, f.state + "/A.unsaved");
    folder.Write("A.unsaved", "design");
    EXPECT_FALSE(fs::is_symlink(f.state + "/A.unsaved"));
    EXPECT_EQ(ReadFile(f.state + "/A.unsaved"), "design");
    f.ExpectDecoyUntouched();
    // Removing a link removes the link only.
    fs::create_symlink(f.decoy, f.state + "/B.unsaved");
    folder.Remove("B.unsaved");
    f.ExpectDecoyUntouched();
}

TEST(StateFolderPath, FollowsXdgStateHomeThenHome)
{
    struct Case {
        const char* state;
        const char* home;
        std::string path;
    };
    // XDG_STATE_HOME counts only when it is an absolute path. Unset, relative or empty, it gives
    // way to .local/state under HOME.
    const std::vector<Case> cases = {
        {"/s", "/h", "/s/zorbix"},
        {nullptr, "/h", "/h/.local/state/zorbix"},
        {"relative/ignored", "/h", "/h/.local/state/zorbix"},
        {"", "/h", "/h/.local/state/zorbix"},
    };
    const char* old_state = std::getenv("XDG_STATE_HOME");
    const char* old_home = std::getenv("HOME");
    // The values are copied because setenv may invalidate what getenv returned. After the loop the
    // old pointers serve only to tell whether a variable was set.
    const std::string saved_state = old_state ? old_state : "",
                      saved_home = old_home ? old_home : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Null stands for an unset variable, which is a different case from the empty string in
        // the last row.
        if (c.state)
            ::setenv("XDG_STATE_HOME", c.state, 1);
        else
            ::unsetenv("XDG_STATE_HOME");
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(StateFolderPath(), c.path);
    }
    // A variable that was not set before is removed again, not left empty, so tests run later in
    // this process see the environment they started with.
    old_state ? ::setenv("XDG_STATE_HOME", saved_state.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
    old_home ? ::setenv("HOME", saved_home.c_str(), 1) : ::unsetenv("HOME");
}

} // namespace
} // namespace zorbix
