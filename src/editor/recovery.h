// Unsaved work kept in the user's state folder, one file per working folder and program
// database, written when the keyboard is idle and offered back at the next start.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "formats/recovery_file.h"
#include "video/key.h"
#include "video/mouse.h"

namespace zorbix {

struct Document;
struct Program;

// The recovery file's name for a working folder and a database (case does not matter).
std::string RecoveryFileName(const std::string& folder, const std::string& database);

// The design surface's wait for a key or a click: while a change is not yet kept, waits only
// until the keyboard has been idle a moment (at most about a second after the change) and
// writes it then.
Input WaitForInput(Program& p);
// A change of the design: the recovery file is due.
void NoteUnsavedChange(Document& d);
// Writes the recovery file now, or removes it when the design equals the one last saved or
// loaded, with the places of the fields in use. A failure is told (unless `quiet`) and the
// next change tries again.
void KeepRecovery(Program& p, bool quiet);
// Whether the design's lines are those last saved or loaded: nothing to keep.
bool DesignAsSaved(const Document& d);
// At start-up, once the database is open: offers a design left unsaved for this folder and
// database ("Recover it? (Y/N)"); a damaged or unreadable file is set aside with a message.
void OfferRecovery(Program& p);
// A new editor run: no steps, and the saved design is a blank one.
void StartHistory(Document& d);
// The editor's start: a new history, and the recovered design if the user took it.
void StartChanges(Program& p);

// Keeps what is due when the editor is left, however it is left.
class KeepUnsavedWork {
  public:
    explicit KeepUnsavedWork(Program& p) : p_(p) {}
    ~KeepUnsavedWork();
    KeepUnsavedWork(const KeepUnsavedWork&) = delete;
    KeepUnsavedWork& operator=(const KeepUnsavedWork&) = delete;

  private:
    Program& p_;
};

} // namespace zorbix
