#include "editor/start_sibling.h"

#include <optional>

#include "editor/program_database.h"
#include "platform/hand_over.h"
#include "ui/notice_box.h"

namespace zorbix {

void StartSibling(Program& p, const std::string& program, AfterFailedHandOver after)
{
    p.files.CloseAll();
    p.console.keyboard.Suspend();
    const std::string reason = HandOver(program);
    p.console.keyboard.Resume();
    // On a failure every file stays closed, so the editor works on without field records.
    std::optional<FileError> reopen_failure;
    if (after == AfterFailedHandOver::ReopenDatabase && !p.database_name.empty()) {
        try {
            OpenProgramDatabase(p);
        } catch (const FileError& e) {
            reopen_failure = e;
        }
    }
    NoticeBox(p.console, "Cannot start " + program + ": " + reason);
    if (reopen_failure) // after the reason the hand-over failed
        throw *reopen_failure;
}

} // namespace zorbix
