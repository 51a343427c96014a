#include "editor/start_sibling.h"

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
    std::string reopen_failure;
    if (after == AfterFailedHandOver::ReopenDatabase && !p.database_name.empty())
        reopen_failure = OpenProgramDatabase(p);
    NoticeBox(p.console, "Cannot start " + program + ": " + reason);
    if (!reopen_failure.empty())
        NoticeBox(p.console, reopen_failure);
}

} // namespace zorbix
