// An arbitrary recovery file in the state folder, offered at start-up the way the user meets
// it: the question answered Y, then the editor started with what came back. Input that reads
// as a recovery file is made this folder's and database's, so that its lines get that far.
// F.FLD holds three fields (NAME placed at row 3, column 11, CODE not placed, OLD with a
// place in blanks, as an old database may hold it): whatever the file gives, a record gets
// only a place as records keep them, and none that overlaps another field's placeholder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/edit_screen.h"
#include "editor/recovery.h"
#include "formats/bytes.h"
#include "formats/field_record.h"
#include "formats/recovery_file.h"
#include "formats/screen_check.h"
#include "fuzz_dir.h"
#include "platform/state_folder.h"
#include "support/scripted_keyboard.h"
#include "video/console.h"
#include "video/keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorbix;
    fuzz::InFuzzDir();
    static const std::string fld = [] {
        std::string bytes;
        const char* const names[] = {"NAME", "CODE", "OLD"};
        const char* const formats[] = {"#####", "###", "##"};
        const char* const places[] = {"3 11", "0 0 ", "    "};
        for (int i = 0; i < 3; ++i) {
            FieldRecord record;
            record.Set(kStatus, "U");
            record.Set(kFieldName, names[i]);
            record.Set(kFieldFormat, formats[i]);
            record.Set(kRowPos, std::string(places[i]).substr(0, 2));
            record.Set(kColPos, std::string(places[i]).substr(2, 2));
            bytes += record.Bytes();
        }
        return bytes;
    }();
    fuzz::Write("F.FLD", reinterpret_cast<const uint8_t*>(fld.data()), fld.size());
    const std::string state = CurrentFolder() + "/state";
    {
        const StateFolder folder(state);
        folder.Remove(RecoveryFileName(CurrentFolder(), "F.FLD") + ".damaged");
        std::string bytes(reinterpret_cast<const char*>(data), size);
        // Its checksum made right, so that what lies behind it is reached (and once in a
        // while left wrong, as the damaged files a user meets).
        if (size >= 4 && data[0] % 8 != 0 && !DecodeRecovery(bytes)) {
            std::string body = bytes.substr(0, size - 4);
            PutLittleEndian(body, Fnv32(body), 4);
            if (DecodeRecovery(body))
                bytes = body;
        }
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
    p.files.database.Close();
    // What was written is a place as records keep them, and overlaps no other placeholder.
    const RecordFile written = RecordFile::Open("F.FLD", kFieldRecordLength, RecordFile::Mode::ReadOnly);
    std::vector<NumberedRecord> records;
    for (int n = 1; n <= 3; ++n) {
        const std::string bytes = written.Read(n);
        const std::string place = bytes.substr(77, 4);
        if (place != fld.substr(static_cast<size_t>(n - 1) * kFieldRecordLength + 77, 4) &&
            !IsPositionText(place))
            std::abort();
        records.push_back({n, FieldRecord(bytes)});
    }
    for (const Finding& f : CheckFieldPlacement(p.design.Lines(), records))
        if (f.kind == FindingKind::Overlap)
            std::abort();
    return 0;
}
