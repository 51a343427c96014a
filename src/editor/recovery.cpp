#include "editor/recovery.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "editor/edit_screen.h"
#include "editor/history.h"
#include "editor/program.h"
#include "editor/program_database.h"
#include "formats/bytes.h"
#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/state_folder.h"
#include "ui/msg_box.h"
#include "ui/notice_box.h"

namespace zorbix {
namespace {

constexpr int64_t kIdleMs = 300;   // a pause in typing this long writes the file
constexpr int64_t kLatestMs = 800; // and continuous typing writes it this long after a change

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool SameLines(const Design& a, const Design& b)
{
    for (int row = 1; row <= kDesignRows; ++row)
        if (a.Line(row) != b.Line(row))
            return false;
    return true;
}

} // namespace

std::string RecoveryFileName(const std::string& folder, const std::string& database)
{
    const std::string db = AsciiUpper(database);
    std::string shown;
    for (char ch : db.substr(0, 40)) {
        const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' ||
                           ch == '-' || ch == '_';
        shown += plain ? ch : '_';
    }
    static const char kHex[] = "0123456789abcdef";
    const uint64_t hash = Fnv64(folder + '\0' + db);
    std::string hex;
    for (int shift = 60; shift >= 0; shift -= 4)
        hex += kHex[(hash >> shift) & 15];
    return shown + "-" + hex + ".unsaved";
}

Input WaitForInput(Program& p)
{
    RecoveryState& r = p.changes.recovery;
    while (r.due) {
        const int64_t due = std::min(r.last_change_ms + kIdleMs, r.first_change_ms + kLatestMs);
        const int64_t left = due - NowMs();
        if (left > 0) {
            if (auto input =
                    p.console.keyboard.ReadInputWithin(p.screen(), static_cast<int>(left))) {
                if (!input->is_mouse)
                    p.editor.key = input->key;
                return *input;
            }
        }
        KeepRecovery(p, false);
    }
    return GetInput(p);
}

void NoteUnsavedChange(Program& p)
{
    RecoveryState& r = p.changes.recovery;
    if (r.folder.empty() || r.failed)
        return;
    const int64_t now = NowMs();
    if (!r.due)
        r.first_change_ms = now;
    r.last_change_ms = now;
    r.due = true;
}

void KeepRecovery(Program& p, bool quiet)
{
    RecoveryState& r = p.changes.recovery;
    r.due = false;
    if (r.folder.empty() || r.failed)
        return;
    try {
        const std::string here = CurrentFolder();
        if (here.empty())
            return; // the working folder is gone: nothing could be offered back in it
        const StateFolder folder(r.folder);
        const std::string name = RecoveryFileName(here, p.database_name);
        if (!r.written.empty() && r.written != name)
            folder.Remove(r.written); // a screen file of another database was loaded
        if (SameLines(p.design, p.changes.saved)) {
            folder.Remove(name);
            r.written.clear();
        } else {
            RecoveredDesign design{here, p.database_name, p.design.Lines()};
            folder.Write(name, EncodeRecovery(design));
            r.written = name;
        }
    } catch (const FileError& error) {
        r.failed = true;
        if (!quiet)
            NoticeBox(p.console, error.what());
    }
}

void OfferRecovery(Program& p)
{
    RecoveryState& r = p.changes.recovery;
    r.has_lines = false;
    if (r.folder.empty() || r.failed)
        return;
    try {
        const std::string here = CurrentFolder();
        if (here.empty())
            return;
        const StateFolder folder(r.folder);
        const std::string name = RecoveryFileName(here, p.database_name);
        std::optional<std::string> bytes;
        std::string why;
        try {
            bytes = folder.Read(name, kRecoveryLimit);
        } catch (const FileError& error) {
            why = error.what();
        }
        std::optional<RecoveredDesign> design;
        if (bytes) {
            design = DecodeRecovery(*bytes);
            if (!design || design->folder != here ||
                !SameIgnoringCase(design->database, p.database_name))
                why = "The unsaved design in " + folder.Path() + "/" + name + " is damaged";
        }
        if (!why.empty()) {
            const std::string aside = folder.SetAside(name);
            NoticeBox(p.console, why + "; it was set aside as " + folder.Path() + "/" + aside);
            return;
        }
        if (!design)
            return;
        p.console.ShowCursor(false);
        const std::string lines[] = {"A design of " + p.database_name + " was not saved"};
        if (AskBox(p.console, lines, {.border = 2, .frame = {7, 1}, .text = {7, 1}},
                   Placement::Centre, "Recover it? (Y/N)", "YyNn") == 'Y') {
            r.lines = design->lines;
            r.has_lines = true;
        } else {
            folder.Remove(name);
        }
    } catch (const FileError& error) {
        r.failed = true;
        NoticeBox(p.console, error.what());
    }
}

void StartChanges(Program& p)
{
    StartHistory(p);
    RecoveryState& r = p.changes.recovery;
    r.due = false;
    r.written.clear();
    if (!r.has_lines)
        return;
    r.has_lines = false;
    for (int row = 1; row <= kDesignRows; ++row)
        p.design.SetLine(row, r.lines[static_cast<size_t>(row)]);
    ReloadFieldTable(p); // the placeholders' cells come from their records
    RedrawDesign(p);
    r.written = RecoveryFileName(CurrentFolder(), p.database_name); // it holds this design
}

KeepUnsavedWork::~KeepUnsavedWork()
{
    if (p_.changes.recovery.due)
        KeepRecovery(p_, true);
}

} // namespace zorbix
