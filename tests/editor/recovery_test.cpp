// Unsaved work kept in the state folder: when it is written and removed, what the start-up
// question shows, and damaged, linked and hostile recovery files.
#include <filesystem>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "editor/edit_screen.h"
#include "editor/program_database.h"
#include "editor/recovery.h"
#include "platform/state_folder.h"
#include "recfield/recfield_lib.h"
#include "support/field_definition.h"
#include "support/file_size_limit.h"
#include "support/harness.h"
#include "support/scripted_keyboard.h"

namespace zorbix {
namespace {

using test::Field;
using test::ReadFile;
using test::RowText;
using test::Text;
using test::WriteFile;
namespace fs = std::filesystem;

// A field's placeholder on a design line is one of these per cell, so the five cells of NAME are
// five in a row.
constexpr char kBlock = '\xDB';
// A design row is exactly 80 cells. Kept and live lines are compared with this in full, so a line
// that lost its trailing blanks would not match.
const std::string kBlank(80, ' ');
const std::string kDecoyBytes = "not yours to touch\n";

// Pads to 80 by adding the part of kBlank beyond the text: "abc" is followed by 77 blanks. A text
// of more than 80 characters makes substr throw std::out_of_range.
std::string Line(const std::string& start) { return start + kBlank.substr(start.size()); }

// The database ABC open, its field NAME (record 1, 5 wide) placed at (2, 10) in its record,
// unsaved work kept in ./state, and a decoy folder beside it.
struct Keeping : test::Harness {
    // Only the path is set here and the folder is not created. The linked-folder test depends on
    // that, as it puts a symbolic link at this very path.
    std::string state = dir.Path() + "/state";
    std::string decoy = dir.Path() + "/decoy/precious";
    // The order matters: the database must be open before record 1 can be read and changed, and
    // the new position must be written before ReloadFieldTable, so that the table is built from
    // the record as placed.
    Keeping()
    {
        CreateDatabase("ABC", {Field("NAME", "#####"), Field("CODE", "###")});
        program.files.indexes.IndexOpen(1, "ABC.FLD");
        program.files.indexes.IndexOpen(2, "ABC.FLD");
        program.files.database =
            RecordFile::Open("ABC.FLD", kFieldRecordLength, RecordFile::Mode::ReadWrite);
        FieldRecord name(program.files.database.Read(1));
        name.SetPosition(2, 10);
        program.files.database.Write(1, name.Bytes());
        program.database_name = "ABC.FLD";
        program.base_name = "ABC";
        ReloadFieldTable(program);
        // The relative names lie in the test's working folder, but the state folder is given as an
        // absolute path, so it stays the same when a test changes its working folder.
        program.changes.recovery.folder = state;
        fs::create_directories(dir.Path() + "/decoy");
        WriteFile(decoy, kDecoyBytes);
    }
    // Worked out anew at each call from the folder that is current then, so the helpers built on
    // it find the file only while the test stands in the folder the design was opened in.
    std::string FileName() const { return RecoveryFileName(CurrentFolder(), "ABC.FLD"); }
    std::string FilePath() const { return state + "/" + FileName(); }
    // symlink_status looks at the name itself. A plain exists would follow a link and report on
    // its target, so a link left under this name could go unnoticed.
    bool Kept() const { return fs::exists(fs::symlink_status(FilePath())); }
    std::array<std::string, 26> KeptLines() const
    {
        // A file that does not decode fails the test here but still returns 26 empty strings, so
        // the caller's comparisons fail in the normal way instead of reading an empty optional.
        // Rows are indexed from 1; element 0 is not a row.
        auto design = DecodeRecovery(ReadFile(FilePath()));
        EXPECT_TRUE(design.has_value());
        return design ? design->lines : std::array<std::string, 26>{};
    }
    // Runs the editor; `check(n)` is called at the n-th key read.
    void Edit(const std::vector<Key>& script, const std::function<void(int)>& check = {})
    {
        // A key of length 0 stands for a rest of the keyboard and is queued as a pause, not as a
        // key. It does not count as a read either: in a, b, c, pause, Right, read 3 is the one for
        // Right.
        for (Key k : script)
            k.length == 0 ? keys.Pause() : keys.Push(k);
        int reads = 0;
        // The screen is stored before check runs and the count goes up after it, so check(n) sees
        // the state left by the n keys before it, counted from 0.
        keys.on_read = [&](const Screen& s) {
            shown.push_back(s);
            if (check)
                check(reads);
            ++reads;
        };
        // The editor has no key for leaving in these scripts; running out of keys throws ScriptEnd
        // through it. That stands for the program's end, at which unsaved work is still written.
        EXPECT_THROW(EditScreen(program), ScriptEnd);
    }
    // Puts any bytes where the next OfferRecovery looks for them, sound or not. The name always
    // fits the current folder and ABC.FLD, so a mismatch has to be put inside the bytes.
    void Write(const std::string& bytes) const
    {
        fs::create_directories(state);
        WriteFile(FilePath(), bytes);
    }
    // The lines agree with the record that the constructor wrote: "Name:    " is 9 characters, so
    // the five blocks cover columns 10 to 14 of row 2, where NAME is placed. Tests that add
    // positions rely on this match. As returned, the design holds lines only.
    RecoveredDesign Design() const
    {
        RecoveredDesign design{CurrentFolder(), "ABC.FLD", {}, false, {}};
        for (int row = 1; row <= 25; ++row)
            design.lines[row] = kBlank;
        design.lines[1] = Line("Customer");
        design.lines[2] = Line("Name:    " + std::string(5, kBlock));
        return design;
    }
    std::vector<Screen> shown;
};

// Value-initialised, so its length is 0, which is what Edit tests for.
constexpr Key kPause{};

std::vector<Key> Typed(const std::string& text)
{
    std::vector<Key> keys;
    // The cast keeps characters above 127 from turning negative where char is signed.
    for (char ch : text)
        keys.push_back(Char(static_cast<uint8_t>(ch)));
    return keys;
}

std::vector<Key> Keys(std::initializer_list<std::vector<Key>> parts)
{
    std::vector<Key> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(RecoveryFile, RoundTripAndEveryDamageIsSeen)
{
    Keeping k;
    const RecoveredDesign design = k.Design();
    const std::string bytes = EncodeRecovery(design);
    const auto back = DecodeRecovery(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->folder, design.folder);
    EXPECT_EQ(back->database, "ABC.FLD");
    EXPECT_EQ(back->lines, design.lines);

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string flipped = bytes;
    // One bit in the middle is enough: the checksum at the end no longer fits the bytes before it.
    flipped[bytes.size() / 2] ^= 1;
    std::string long_name = bytes;
    // The magic takes the first 24 bytes, newline included, so byte 24 belongs to the length of
    // the folder name that follows it. 0xFF claims at least 255 bytes.
    long_name[24] = '\xFF'; // the folder's length runs past the end
    // Each entry must come back as nullopt, without a throw or a partly filled design. The last
    // one is 26 records of 80 blanks, the size of a screen file, which has no magic at all.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"cut short", bytes.substr(0, bytes.size() - 1)},
        {"only the start", bytes.substr(0, 30)},
        {"one byte changed", flipped},
        {"a length past the end", long_name},
        {"more bytes after it", bytes + "x"},
        {"another magic", "ZORBIX UNSAVED DESIGN 9\n" + bytes.substr(24)},
        {"text of a screen file", std::string(2080, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeRecovery(c.bytes), std::nullopt);
    }
}

// The places of the fields go with the lines; a count that does not match the entries, or a
// record number 0, is damage.
TEST(RecoveryFile, PositionsRoundTripAndTheirDamageIsSeen)
{
    Keeping k;
    RecoveredDesign design = k.Design();
    design.with_positions = true;
    // A place is four characters, two for the row and two for the column, each filled with a blank
    // on the right; "0 0 " is a field that is not placed. 32767 is the largest record number that
    // fits a signed 16-bit integer. "25 1" is not a valid place but must still come back, since
    // decoding returns the text as it is and the check of places comes later, when the file is
    // offered.
    design.positions = {{1, "2 10"}, {2, "0 0 "}, {32767, "25 1"}};
    const auto back = DecodeRecovery(EncodeRecovery(design));
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->with_positions);
    EXPECT_EQ(back->positions, design.positions);
    EXPECT_EQ(back->lines, design.lines);
    // A file of the first version: lines only.
    const auto old = DecodeRecovery(EncodeRecovery(k.Design()));
    ASSERT_TRUE(old.has_value());
    EXPECT_FALSE(old->with_positions);

    // This is the 32-bit FNV-1a hash, stored low byte first. Without a fitting checksum the
    // changed bodies below would be refused for the checksum alone, and the checks of count,
    // record number and length would go untested.
    auto resealed = [](std::string body) { // a valid checksum over changed bytes
        uint32_t hash = 2166136261u;
        for (char ch : body) {
            // The cast matters for bytes such as 0xDB: as a negative char it would be
            // sign-extended and change the upper 24 bits of the hash as well.
            hash ^= static_cast<uint8_t>(ch);
            hash *= 16777619u;
        }
        for (int i = 0; i < 4; ++i)
            body += static_cast<char>((hash >> (8 * i)) & 0xFF);
        return body;
    };
    const std::string bytes = EncodeRecovery(design);
    const std::string body = bytes.substr(0, bytes.size() - 4);
    // The places end the body: a count of 4 bytes, then 6 bytes for each place, 2 for the record
    // number and 4 for the text. With three places the count starts 3 * 6 + 4 = 22 bytes before
    // the end, and the first record number 4 bytes after that.
    const size_t count_at = body.size() - 3 * 6 - 4;
    std::string more = body, zero = body;
    more[count_at] = 4;            // says four places, holds three
    zero[count_at + 4] = zero[count_at + 5] = 0; // record 0
    EXPECT_EQ(DecodeRecovery(resealed(more)), std::nullopt);
    EXPECT_EQ(DecodeRecovery(resealed(zero)), std::nullopt);
    // The last place now has 5 of its 6 bytes, while the count still says three.
    EXPECT_EQ(DecodeRecovery(resealed(body.substr(0, body.size() - 1))), std::nullopt);
    // The control for the three checks above: the unchanged body with the checksum made here
    // decodes, so those refusals come from the changes and not from a wrong hash in this test.
    EXPECT_NE(DecodeRecovery(resealed(body)), std::nullopt);
    // The encoder does not check for this and seals it with a sound checksum, so the refusal is
    // the decoder's own.
    design.positions = {{1, "2 10"}, {2, "0 0 "}, {1, "3 3 "}}; // a record named twice
    EXPECT_EQ(DecodeRecovery(EncodeRecovery(design)), std::nullopt);
}

TEST(RecoveryFile, PlacesAsRecordsKeepThem)
{
    // Rows run from 1 to 25 and columns from 1 to 80, and "0 0 " is accepted as not placed. "251 "
    // is row 25, column 1, and "2580" is the last cell of the screen.
    for (const char* place : {"0 0 ", "1 1 ", "2 10", "251 ", "2580", "9 9 "})
        EXPECT_TRUE(IsPositionText(place)) << place;
    // Each breaks one rule or more: half placed ("0 1 "), past the edge ("261 ", "2581"), a
    // leading zero ("01 1"), a number set to the right ("25 1"), or a length other than four ("1
    // 1").
    for (const char* place : {"0 1 ", "1 0 ", "25 1", "261 ", "2581", "01 1", " 1 1", "1  1", "    ",
                              "-1-1", "\x1b[2J", "1 1", "1 1  ", "0   ", "99 9"})
        EXPECT_FALSE(IsPositionText(place)) << place;
}

TEST(RecoveryFile, OneNameForEachFolderAndDatabase)
{
    // The case of the database name does not count, so a database opened as sample.fld finds the
    // work kept under SAMPLE.FLD. The folder does count, so databases of the same name in two
    // folders do not share a file.
    EXPECT_EQ(RecoveryFileName("/w", "sample.fld"), RecoveryFileName("/w", "SAMPLE.FLD"));
    EXPECT_NE(RecoveryFileName("/w", "SAMPLE.FLD"), RecoveryFileName("/v", "SAMPLE.FLD"));
    EXPECT_NE(RecoveryFileName("/w", "SAMPLE.FLD"), RecoveryFileName("/w", "OTHER.FLD"));
    EXPECT_EQ(RecoveryFileName("/w", "SAMPLE.FLD").substr(0, 11), "SAMPLE.FLD-");
    // The database name goes into a file name, so it must not bring in a path separator or a line
    // break, and a long one must be shortened: 300 letters still give fewer than 80 characters.
    const std::vector<std::string> hostile_names = {"../../etc/passwd",   "a/b", "x\ny", "", "..",
                                                    std::string(300, 'A')};
    for (const std::string& hostile : hostile_names) {
        SCOPED_TRACE(hostile);
        const std::string name = RecoveryFileName("/w", hostile);
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_EQ(name.find('\n'), std::string::npos);
        EXPECT_LT(name.size(), 80u);
    }
}

TEST(Recovery, WrittenWhenTheKeyboardIsIdleNotAtEachKey)
{
    Keeping k;
    // Both start at the opposite of what is expected, so the test fails if the callback is not
    // reached at those reads.
    bool kept_while_typing = true, kept_after_pause = false;
    // At read 2 the letters a and b have been handled with no rest between them, so nothing may be
    // on disk yet. Read 3 comes after the pause, when the file must be there.
    k.Edit(Keys({Typed("abc"), {kPause, kRight}}), [&](int read) {
        if (read == 2)
            kept_while_typing = k.Kept();
        if (read == 3)
            kept_after_pause = k.Kept();
    });
    EXPECT_FALSE(kept_while_typing);
    EXPECT_TRUE(kept_after_pause);
    EXPECT_EQ(k.keys.pauses, 1);
    const auto lines = k.KeptLines();
    EXPECT_EQ(lines[1], Line("abc"));
    EXPECT_EQ(lines[2], kBlank);
    const RecoveredDesign kept = *DecodeRecovery(ReadFile(k.FilePath()));
    EXPECT_EQ(kept.database, "ABC.FLD");
    EXPECT_EQ(kept.folder, CurrentFolder());
    struct stat st {};
    ASSERT_EQ(::stat(k.state.c_str(), &st), 0);
    // The constructor did not make this folder, so keeping the design did, and with access for its
    // owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Recovery, GoneWhenTheDesignIsAsLastSavedOrLoaded)
{
    struct Case {
        const char* name;
        std::vector<Key> keys;
        bool kept;
    };
    // Save is reached by F1, 1, 2 and Enter. The undo case pauses a second time, because the file
    // written at the first pause must go once the design equals its start again. The last case has
    // no pause: the file is written as the editor ends.
    const std::vector<Case> cases = {
        {"a change", Keys({Typed("a"), {kPause}}), true},
        {"undone to the blank start", Keys({Typed("a"), {kPause, kCtrlZ, kPause}}), false},
        {"saved", Keys({Typed("a"), {kPause, kF1, Char('1'), Char('2'), kEnter}}), false},
        {"saved, then changed",
         Keys({Typed("a"), {kF1, Char('1'), Char('2'), kEnter}, Typed("b"), {kPause}}), true},
        {"left by the program's end without a pause", Typed("a"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that a file kept by one case cannot be taken for the
        // work of the next.
        Keeping k;
        k.Edit(c.keys);
        EXPECT_EQ(k.Kept(), c.kept);
    }
}

TEST(Recovery, NothingIsKeptForAWorkingFolderThatIsGone)
{
    Keeping k;
    // POSIX lets a process stand in a folder that has been removed. The current folder then has no
    // path, and the name of a recovery file is made from that path.
    fs::create_directory("gone");
    fs::current_path("gone");
    fs::remove(k.dir.Path() + "/gone");
    k.Edit(Keys({Typed("abc"), {kPause, kRight}}));
    EXPECT_EQ(k.program.design.Line(1), Line("abc"));
    std::error_code ec;
    // The state folder may be absent or empty here. With an error code the iterator does not throw
    // for a missing folder but equals the end iterator, so both give a distance of 0.
    EXPECT_EQ(std::distance(fs::directory_iterator(k.state, ec), fs::directory_iterator()), 0);
    // The working folder belongs to the whole process, so it must be an existing one again before
    // other code uses relative names.
    fs::current_path(k.dir.Path());
}

TEST(Recovery, ALoadedScreenFileTakesTheRecoveryFileAway)
{
    Keeping k;
    // Save "a", type "b" (kept), load the saved file back: the design is as saved.
    k.Edit(Keys({Typed("a"), {kF1, Char('1'), Char('2'), kEnter}, Typed("b"), {kPause}}));
    ASSERT_TRUE(k.Kept());
    k.shown.clear();
    // Load is F1, 1, 1, and Enter takes the file offered, which is the one saved above. The pause
    // gives the editor its moment to compare the design with the saved state.
    k.Edit(Keys({{kF1, Char('1'), Char('1'), kEnter}, {kPause}}));
    EXPECT_FALSE(k.Kept());
}

TEST(Recovery, TheQuestionAtTheStartAndYesPutsTheDesignBack)
{
    Keeping k;
    k.Write(EncodeRecovery(k.Design()));
    k.keys.Push(Char('y'));
    Screen asked;
    k.keys.on_read = [&](const Screen& s) { asked = s; };
    // The answer only hands the kept design over in program.changes.recovery. The design itself is
    // filled when EditScreen starts, which is why the lines are checked after that call.
    OfferRecovery(k.program);
    // The box in the design colours, the question under the line.
    int row = 0;
    for (int r = 1; r <= 24; ++r)
        if (RowText(asked, r).find("A design of ABC.FLD was not saved") != std::string::npos)
            row = r;
    ASSERT_NE(row, 0) << test::ScreenDump(asked);
    // find counts from 0 and screen columns from 1.
    const int col = static_cast<int>(RowText(asked, row).find("A design")) + 1;
    EXPECT_EQ(asked.At(row, col).attr, 0x17);
    const int prompt_row = row + 2;
    const std::string prompt = RowText(asked, prompt_row);
    const size_t at = prompt.find("Recover it? (Y/N)");
    ASSERT_NE(at, std::string::npos) << test::ScreenDump(asked);
    // 0x71 is the design attribute 0x17 with its two halves swapped, so the question stands out
    // from the text above it.
    EXPECT_EQ(asked.At(prompt_row, static_cast<int>(at) + 1).attr, 0x71);
    EXPECT_FALSE(asked.cursor.visible);

    Screen first;
    int reads = 0;
    // The script is empty by now, so the first read ends the editor. The callback still gets the
    // screen before ScriptEnd is thrown, and this is the screen as the user first sees it.
    k.keys.on_read = [&](const Screen& s) {
        if (reads++ == 0)
            first = s;
    };
    EXPECT_THROW(EditScreen(k.program), ScriptEnd);
    EXPECT_EQ(k.program.design.Line(1), Line("Customer"));
    EXPECT_EQ(k.program.design.Line(2), k.Design().lines[2]);
    EXPECT_EQ(Text(first, 1, 1, 9), "Customer ");
    EXPECT_EQ(Text(first, 2, 10, 6), std::string(5, kBlock) + " ");
    EXPECT_EQ(first.At(2, 10).attr, 0x17);
    // The field map comes from the record: the status line knows the field there.
    for (int c = 9; c <= 15; ++c)
        EXPECT_EQ(k.program.design.Map().At(2, c), c >= 10 && c <= 14 ? 1 : 0) << c;
    EXPECT_TRUE(k.Kept()); // until it is saved
}

TEST(Recovery, NoDeletesTheFileAndTheEditorStartsBlank)
{
    Keeping k;
    k.Write(EncodeRecovery(k.Design()));
    k.keys.Push(Char('N'));
    OfferRecovery(k.program);
    // Checked before the editor starts: the file is deleted by the answer itself, not by a later
    // save or pause.
    EXPECT_FALSE(k.Kept());
    EXPECT_THROW(EditScreen(k.program), ScriptEnd);
    EXPECT_EQ(k.program.design.Line(1), kBlank);
}

TEST(Recovery, ADamagedOrHostileFileIsSetAsideWithAMessage)
{
    struct Case {
        const char* name;
        void (*make)(const Keeping&);
        const char* says;
    };
    // The cases for another folder and another database are whole files with a sound checksum
    // under the expected name, so only comparing the contents with the open database can find them
    // out.
    const std::vector<Case> cases = {
        {"cut short", [](const Keeping& k) { k.Write(EncodeRecovery(k.Design()).substr(0, 100)); },
         "is damaged"},
        {"of another folder",
         [](const Keeping& k) {
             RecoveredDesign d = k.Design();
             d.folder = "/elsewhere";
             k.Write(EncodeRecovery(d));
         },
         "is damaged"},
        {"of another database",
         [](const Keeping& k) {
             RecoveredDesign d = k.Design();
             d.database = "XYZ.FLD";
             k.Write(EncodeRecovery(d));
         },
         "is damaged"},
        {"a link to a file outside",
         [](const Keeping& k) {
             // The folder must exist before a link can be made in it. The link's target is a
             // readable file, so following the link would succeed; the file must be refused for
             // being a link.
             fs::create_directories(k.state);
             fs::create_symlink(k.decoy, k.FilePath());
         },
         "symbolic link"},
        {"a FIFO",
         [](const Keeping& k) {
             // Opening a FIFO for reading waits until something opens it for writing, so a plain
             // open would hang the test here instead of failing it.
             fs::create_directories(k.state);
             ::mkfifo(k.FilePath().c_str(), 0600);
         },
         "not a regular file"},
        {"huge", [](const Keeping& k) { k.Write(std::string(kRecoveryLimit + 1, 'x')); },
         "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keeping k;
        c.make(k);
        k.keys.Push(Char('x')); // closes the message
        Screen told;
        k.keys.on_read = [&](const Screen& s) { told = s; };
        OfferRecovery(k.program);
        const std::string dump = test::ScreenDump(told);
        EXPECT_NE(dump.find(c.says), std::string::npos) << dump;
        EXPECT_NE(dump.find("set aside"), std::string::npos) << dump;
        EXPECT_EQ(dump.find("Recover it?"), std::string::npos);
        EXPECT_FALSE(k.Kept());
        // The file is renamed, not deleted, so its contents stay available. For the link it is the
        // link that moves, which is why the new name is looked at without following it and the
        // decoy must keep its bytes.
        EXPECT_TRUE(fs::exists(fs::symlink_status(k.FilePath() + ".damaged")));
        EXPECT_EQ(ReadFile(k.decoy), kDecoyBytes);
        // Exactly one key was taken: the message was closed and no question followed it.
        EXPECT_EQ(k.keys.Left(), 0u);
        EXPECT_FALSE(k.program.changes.recovery.has_lines);
    }
}

TEST(Recovery, ALinkedStateFolderIsRefusedAndNothingIsWrittenThrough)
{
    Keeping k;
    fs::create_directory_symlink(k.dir.Path() + "/decoy", k.state);
    k.keys.Push(Char('x')); // closes the message
    Screen told;
    k.keys.on_read = [&](const Screen& s) { told = s; };
    OfferRecovery(k.program);
    EXPECT_NE(test::ScreenDump(told).find("symbolic"), std::string::npos) << test::ScreenDump(told);
    // Pausing makes the editor try to keep the work, and the end of the script makes it try again.
    // Neither may add a file to the folder behind the link, so the decoy stays its only entry.
    k.Edit(Keys({Typed("abc"), {kPause, kRight}}));
    EXPECT_EQ(
        std::distance(fs::directory_iterator(k.dir.Path() + "/decoy"), fs::directory_iterator()),
        1);
    EXPECT_EQ(ReadFile(k.decoy), kDecoyBytes);
    EXPECT_EQ(k.program.design.Line(1), Line("abc")); // editing goes on
}

// A recovery file is input like any other: with a sound checksum, places that no field
// record can hold, a record named twice, or places that do not make whole placeholders on
// the kept lines set it aside as damaged, and nothing of it is written.
TEST(Recovery, PlacesThatCannotBeWrittenBackSetTheFileAside)
{
    struct Case {
        const char* name;
        std::vector<RecoveredPosition> places; // NAME (record 1, 5 wide), CODE (2, 3 wide)
        bool offered;
    };
    // NAME needs five blocks starting at its place. "2 11" would cover columns 11 to 15 while the
    // kept blocks are at 10 to 14, so it is refused. Record 9 does not exist, so its place has
    // nowhere to go and does not stop the rest from being offered.
    const std::vector<Case> cases = {
        {"NAME where the kept lines have it", {{1, "2 10"}, {2, "0 0 "}}, true},
        {"an escape sequence", {{1, "\x1b[2J"}}, false},
        {"a negative place", {{1, "-1-1"}}, false},
        {"row 99", {{1, "9910"}}, false},
        {"row 26", {{1, "2610"}}, false},
        {"column 81", {{1, "2 81"}}, false},
        {"a row without a column", {{1, "2 0 "}}, false},
        {"a leading zero", {{1, "0210"}}, false},
        {"blanks", {{1, "    "}}, false},
        {"two fields on one cell", {{1, "2 10"}, {2, "2 10"}}, false},
        {"a record named twice", {{1, "2 10"}, {1, "2 10"}}, false},
        {"a field where the kept lines have no placeholder", {{1, "2 10"}, {2, "9 9 "}}, false},
        {"NAME moved off its placeholder", {{1, "2 11"}}, false},
        {"a record the file does not hold", {{1, "2 10"}, {9, "3 3 "}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keeping k;
        RecoveredDesign design = k.Design();
        design.with_positions = true;
        design.positions = c.places;
        k.Write(EncodeRecovery(design));
        // Taken before the offer and compared after the editor has run. A refused file must leave
        // the database byte for byte as it was, and so must an accepted one whose places are those
        // the records already hold.
        const std::string fld = ReadFile("ABC.FLD");
        k.keys.Push(Char(c.offered ? 'Y' : 'x'));
        Screen told;
        k.keys.on_read = [&](const Screen& s) { told = s; };
        OfferRecovery(k.program);
        const std::string dump = test::ScreenDump(told);
        EXPECT_EQ(dump.find("Recover it?") != std::string::npos, c.offered) << dump;
        EXPECT_EQ(dump.find("is damaged") != std::string::npos, !c.offered) << dump;
        EXPECT_EQ(fs::exists(fs::symlink_status(k.FilePath() + ".damaged")), !c.offered);
        k.Edit({});
        EXPECT_EQ(ReadFile("ABC.FLD"), fld) << "nothing of it is written";
        EXPECT_EQ(k.program.design.Line(2), c.offered ? design.lines[2] : kBlank);
    }
}

// A record whose place is not as a record is written (as an old database may hold it) may
// be kept as it is: nothing is written for it.
TEST(Recovery, APlaceAsTheRecordHoldsItIsNoDamage)
{
    Keeping k;
    FieldRecord code(k.program.files.database.Read(2));
    // Row and column are two characters each, so the place becomes four blanks. IsPositionText
    // refuses that text, and with an untouched record 2 the file would be set aside; here it is
    // accepted because the record holds the very same text.
    code.Set(kRowPos, "  ");
    code.Set(kColPos, "  ");
    k.program.files.database.Write(2, code.Bytes());
    RecoveredDesign design = k.Design();
    design.with_positions = true;
    design.positions = {{1, "2 10"}, {2, "    "}};
    k.Write(EncodeRecovery(design));
    const std::string fld = ReadFile("ABC.FLD");
    k.keys.Push(Char('Y'));
    OfferRecovery(k.program);
    k.Edit({});
    EXPECT_EQ(ReadFile("ABC.FLD"), fld);
    EXPECT_EQ(k.program.design.Line(2), design.lines[2]);
    EXPECT_EQ(k.program.design.FieldAt(2, 10), 1);
}

std::string LockPath(const Keeping& k, int slot)
{
    std::string name = k.FileName();
    // The lock and the kept design share one stem: slot 1 gives NAME.lock and NAME.unsaved, slot 2
    // gives NAME-2.lock and NAME-2.unsaved. For slot 1, SlotPath is the same path as FilePath.
    name.resize(name.size() - std::string(".unsaved").size());
    return k.state + "/" + name + (slot > 1 ? "-" + std::to_string(slot) : "") + ".lock";
}

std::string SlotPath(const Keeping& k, int slot)
{
    std::string name = k.FileName();
    name.resize(name.size() - std::string(".unsaved").size());
    return k.state + "/" + name + (slot > 1 ? "-" + std::to_string(slot) : "") + ".unsaved";
}

// A command that writes field records writes the recovery file too, before it returns and
// without waiting for the keyboard to rest, with the places of the fields.
TEST(Recovery, ACommandThatMovesFieldsKeepsTheDesignAndThePlacesAtOnce)
{
    Keeping k;
    // This test calls HandleKey itself instead of running EditScreen, so the record of changes has
    // to be started by hand first.
    StartChanges(k.program);
    k.program.editor.row = 5;
    k.program.editor.col = 20;
    k.keys.Script({kEnter, kEnter}); // F2: CODE (record 2), Insert
    HandleKey(k.program, kF2);
    // No KeepRecovery call and no pause came before this, so the file was written within
    // HandleKey.
    ASSERT_TRUE(k.Kept());
    const auto kept = DecodeRecovery(ReadFile(k.FilePath()));
    ASSERT_TRUE(kept.has_value());
    // Offset 19 is column 20. CODE is 3 wide, so columns 20 to 22 hold blocks and column 23 is
    // blank.
    EXPECT_EQ(kept->lines[5].substr(19, 4), std::string(3, kBlock) + " ");
    EXPECT_TRUE(kept->with_positions);
    // NAME is listed too although it did not move: the file holds the place of each field, not
    // only the changed ones.
    const std::vector<RecoveredPosition> places = {{1, "2 10"}, {2, "5 20"}};
    EXPECT_EQ(kept->positions, places);
}

// Y puts the fields back where the kept design had them, so the design and the records
// agree whatever the records held when the program was killed.
TEST(Recovery, YesPutsTheFieldsBackWhereTheDesignHadThem)
{
    Keeping k;
    RecoveredDesign design = k.Design();
    // 29 blanks put the blocks at columns 30 to 34, matching the place "7 30" below. Record 1
    // still says row 2, column 10, so the start of the editor has a real change to write.
    design.lines[7] = Line(std::string(29, ' ') + std::string(5, kBlock));
    design.with_positions = true;
    design.positions = {{1, "7 30"}, {2, "0 0 "}};
    k.Write(EncodeRecovery(design));
    k.keys.Push(Char('Y'));
    OfferRecovery(k.program);
    EXPECT_THROW(EditScreen(k.program), ScriptEnd);
    const FieldRecord name(k.program.files.database.Read(1));
    EXPECT_EQ(name.Get(kRowPos) + name.Get(kColPos), "7 30");
    EXPECT_EQ(k.program.design.FieldAt(7, 30), 1);
    // The blocks on row 2 are still in the kept lines, but the field map follows the records, so
    // they belong to no field.
    EXPECT_EQ(k.program.design.FieldAt(2, 10), 0);
    // The records are written under a journal; its absence shows that the change was completed and
    // leaves nothing to roll back.
    EXPECT_FALSE(fs::exists("ABC.jnl"));
}

// One failed write does not end keeping: the next change writes the file, and Save still
// takes it away.
TEST(Recovery, AFailedWriteIsTriedAgainAtTheNextChange)
{
    Keeping k;
    StartChanges(k.program);
    {
        // Files may grow to 10 bytes only within this block, less than a recovery file needs. The
        // limit ends with the block, so the third change can be written.
        test::FileSizeLimit full_disk(10);
        // One key for two failed writes: a second notice would find the script empty.
        k.keys.Script({Char(' ')}); // closes the notice
        HandleKey(k.program, Char('a'));
        KeepRecovery(k.program, false);
        EXPECT_EQ(k.keys.Left(), 0u);
        HandleKey(k.program, Char('b'));
        KeepRecovery(k.program, false); // told once only
    }
    EXPECT_FALSE(k.Kept());
    HandleKey(k.program, Char('c'));
    KeepRecovery(k.program, false);
    ASSERT_TRUE(k.Kept());
    // The letters typed while writing failed are there as well, since each write holds the whole
    // design and not just the latest change.
    EXPECT_EQ(k.KeptLines()[1], Line("abc"));
    k.keys.Script({Char('1'), Char('2'), kEnter}); // F1, File, Save as ABC
    HandleKey(k.program, kF1);
    EXPECT_FALSE(k.Kept());
}

// A second program on the same folder and database is told, keeps its work in a file of
// its own, and the next start offers each file in turn.
TEST(Recovery, TwoProgramsOnOneDesignKeepTheirWorkApart)
{
    Keeping k;
    k.Write(EncodeRecovery(k.Design())); // the other program's work
    const int other = ::open(LockPath(k, 1).c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    // A flock lock belongs to the open file and not to the process, so this second descriptor
    // shuts out the program under test as another process would. LOCK_NB makes a conflict fail at
    // once instead of waiting.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    k.keys.on_read = [&](const Screen& s) { k.shown.push_back(s); };
    k.keys.Script({Char(' ')}); // closes the notice; nothing is offered
    OfferRecovery(k.program);
    // One read means the notice alone was shown. The file in slot 1 is not offered, since its
    // owner is still running.
    ASSERT_EQ(k.shown.size(), 1u);
    EXPECT_NE(test::RowOf(k.shown[0], "is open in another ZORBIX"), 0)
        << test::ScreenDump(k.shown[0]);
    StartChanges(k.program);
    HandleKey(k.program, Char('z'));
    KeepRecovery(k.program, false);
    ASSERT_TRUE(fs::exists(SlotPath(k, 2)));
    EXPECT_EQ(DecodeRecovery(ReadFile(SlotPath(k, 2)))->lines[1], Line("z"));
    // The first program's file is unchanged, as the new work went to slot 2.
    EXPECT_EQ(DecodeRecovery(ReadFile(k.FilePath()))->lines[1], Line("Customer"));

    // Both programs end; the next start offers the first program's design, then the
    // second's.
    ::close(other);
    ::close(k.program.changes.recovery.lock_fd);
    // The descriptor was closed above, which gave up its lock; -1 marks that none is held, so the
    // old number is not used again.
    k.program.changes.recovery.lock_fd = -1;
    k.shown.clear();
    // The answers go in slot order: N deletes the "Customer" design in slot 1, then Y takes the
    // "z" design from slot 2.
    k.keys.Script({Char('N'), Char('Y')});
    OfferRecovery(k.program);
    EXPECT_EQ(k.keys.Left(), 0u);
    EXPECT_FALSE(k.Kept()); // refused
    EXPECT_TRUE(k.program.changes.recovery.has_lines);
    EXPECT_EQ(k.program.changes.recovery.lines[1], Line("z"));
}

} // namespace
} // namespace zorbix
