// The user's state folder of this program, where unsaved designs are kept: files in it are
// reached only through the folder itself, never through a link.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/file_error.h"

namespace zorbix {

// $XDG_STATE_HOME/zorbix when that is an absolute path, else ~/.local/state/zorbix; "" when
// no home folder is known.
std::string StateFolderPath();
// The current directory as the system names it; "" when it cannot be told.
std::string CurrentFolder();

class StateFolder {
  public:
    // Opens `path`, creating it and its missing parents with mode 0700. A link in its place,
    // something that is not a folder, or a folder of another user is refused (FileError).
    explicit StateFolder(const std::string& path);
    ~StateFolder();
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;

    const std::string& Path() const { return path_; }
    // The file's bytes, or nothing when there is no such file. A link, a file that is not a
    // regular file of this user, one larger than `limit` or one that cannot be read: FileError.
    std::optional<std::string> Read(const std::string& name, size_t limit) const;
    // Replaces the file atomically: a new file (mode 0600) written and renamed over it.
    void Write(const std::string& name, const std::string& data) const;
    // Removes the entry (a link itself, not what it points to); a missing one is no error.
    void Remove(const std::string& name) const;
    // Renames the entry to `name` + ".damaged" (a link stays a link); returns that name.
    std::string SetAside(const std::string& name) const;
    // Takes the lock of the file `name` (made empty when missing): its descriptor, to be
    // closed to let go, or -1 while another program holds it. A link or a file that is not
    // a regular file of this user: FileError.
    int Lock(const std::string& name) const;

  private:
    std::string path_;
    int fd_ = -1;
};

} // namespace zorbix
