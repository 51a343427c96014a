// An arbitrary recovery file in the state folder, offered at start-up the way the user meets
// it: the question answered Y, then the editor started with what came back. Input that reads
// as a recovery file is made this folder's and database's, so that its lines get that far.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/edit_screen.h"
#include "editor/recovery.h"
#include "fuzz_dir.h"
#include "platform/state_folder.h"
#include "support/scripted_keyboard.h"
#include "video/console.h"
#include "video/keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorbix;
    fuzz::InFuzzDir();
    static bool made = false;
    if (!made) {
        fuzz::Write("F.FLD", nullptr, 0);
        made = true;
    }
    const std::string state = CurrentFolder() + "/state";
    {
        const StateFolder folder(state);
        folder.Remove(RecoveryFileName(CurrentFolder(), "F.FLD") + ".damaged");
        std::string bytes(reinterpret_cast<const char*>(data), size);
        if (auto design = DecodeRecovery(bytes)) {
            design->folder = CurrentFolder();
            design->database = "F.FLD";
            bytes = EncodeRecovery(*design);
        }
        folder.Write(RecoveryFileName(CurrentFolder(), "F.FLD"), bytes);
    }
    Screen screen;
    ScriptedKeyboard keys;
    Console console(screen, keys);
    Program p(console);
    p.database_name = "F.FLD";
    p.files.database = RecordFile::Open("F.FLD", kFieldRecordLength, RecordFile::Mode::ReadWrite);
    p.changes.recovery.folder = state;
    for (int i = 0; i < 3; ++i)
        keys.Push(Char('Y')); // the question, or whatever notice comes
    try {
        OfferRecovery(p);
        EditScreen(p);
    } catch (const ScriptEnd&) {
    }
    return 0;
}
