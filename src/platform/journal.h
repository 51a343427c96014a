// A rollback journal for a change that writes several records of several files: before a
// record is first overwritten, its old bytes go to the journal and the journal is synced;
// the change ends by syncing the files and removing the journal. A journal found later
// belongs to a change that did not end, and rolling it back gives the files their old bytes
// and sizes. A set of files without a journal is therefore always complete.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/file_error.h"

namespace zorbix {

class Journal {
  public:
    // Starts the journal `path` (a new file; throws FileError when it cannot be made or one
    // is there already).
    explicit Journal(const std::string& path);
    // Without Commit, what the change wrote is rolled back at once where that can be done;
    // otherwise the journal stays for the next opening.
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Saves bytes [offset, offset + length) of the open file `fd` named `name` (and its
    // size) before they are written; throws FileError. Once a file's old bytes have all
    // been saved (a file cut to nothing and written anew), its later writes add nothing.
    void Protect(const std::string& name, int fd, int64_t offset, int64_t length);
    // Saves the whole of the file `name` (or that there is none) before the change replaces
    // or removes it, once per change; a rollback gives it back as it was, or removes it.
    // Returns its bytes, none when it is not there. A symbolic link or a file that is not
    // regular is refused (FileError, "Cannot write NAME: ..."), and so is a file too large.
    std::optional<std::string> ProtectFile(const std::string& name);
    // Syncs every file written and removes the journal; throws FileError (the journal then
    // stays and rolls the change back later).
    void Commit();

  private:
    struct File {
        int fd = -1;
        int64_t old_size = 0;
        bool whole = false; // all of its old bytes are in the journal already
    };
    void Append(const std::string& entry);

    std::string path_;
    int fd_ = -1;
    int64_t end_ = 0;
    bool done_ = false;
    std::map<std::string, File> files_;
};

// Rolls back the journal `path` when there is one; `allowed` says which bare names it may
// change. Returns false when there was none. Throws FileError when it cannot be read or
// applied, naming the journal; the journal then stays.
bool RollBackJournal(const std::string& path,
                     const std::function<bool(const std::string&)>& allowed);

} // namespace zorbix
