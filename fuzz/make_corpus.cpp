// Writes the seed corpora of the fuzz targets, made with the program's own writers:
// make_corpus DIR makes DIR/keys, DIR/fld, DIR/index, DIR/screen, DIR/recovery and DIR/walk.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "editor/recovery.h"
#include "formats/field_record.h"
#include "index/index_file.h"
#include "index/index_manager.h"
#include "platform/files.h"
#include "recfield/recfield_lib.h"
#include "support/editor_walk.h"

namespace fs = std::filesystem;
using namespace zorbix;

namespace {

// Creates the folder and its parents if they are missing and replaces a file of the same name, so
// a second run renews the corpus. Since bytes is a std::string, a caller with NUL bytes inside
// must build the string with its length; a bare literal ends at the first NUL.
void Put(const fs::path& dir, const std::string& name, const std::string& bytes)
{
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

// One whole database record as bytes, so records can be joined with + into a .FLD file. Row 0 and
// column 0 stand for a field that is not placed.
std::string Field(int n, const std::string& name, const std::string& format, int row, int col)
{
    FieldRecord r;
    r.Set(kStatus, "U");
    r.Set(kFieldName, name);
    r.Set(kFieldFormat, format);
    r.SetPosition(row, col);
    r.SetRecordNumber(static_cast<int16_t>(n));
    return r.Bytes();
}

// A real index of `keys`, packed in the index target's input layout.
std::string IndexSeed(const std::vector<std::string>& keys)
{
    // The process id keeps two runs at once apart. RepairSeed uses the same folder name, so each
    // must remove it before the other starts.
    const fs::path work = fs::temp_directory_path() / ("zorbix-corpus-" + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path old = fs::current_path();
    // The index and its files are named without a path, so the work happens inside the folder.
    fs::current_path(work);
    IndexManager index;
    index.IndexCreate(1, "FZ.FLD", 16, "FZ.FLD");
    index.IndexCreate(2, "FZ.FLD", 8, "FZ.FLD");
    index.IndexOpen(1, "FZ.FLD");
    index.IndexOpen(2, "FZ.FLD");
    // Both indexes get each key under the same record number, counted from 1.
    int16_t record = 1;
    for (const std::string& k : keys) {
        for (int n = 1; n <= 2; ++n)
            index.IndexCommand(IndexOp::Add, n, {.key = k, .record = record});
        ++record;
    }
    std::string seed;
    seed += static_cast<char>(index.KeyLength(1));
    seed += static_cast<char>(index.KeyCount(1));
    seed += static_cast<char>(index.KeyCount(2));
    seed += static_cast<char>(index.NextRecord(1));
    seed += static_cast<char>(index.NextRecord(2));
    seed += static_cast<char>(index.FreeHead(1));
    seed += static_cast<char>(index.FreeHead(2));
    seed += '\0';
    seed += static_cast<char>(index.KeyLength(2));
    index.CloseAll();
    const std::string f1 = ReadRegularFile("FZ.F1");
    const std::string f2 = ReadRegularFile("FZ.F2");
    const size_t rest = f1.size() + f2.size() * 2; // node file 2 and as many command bytes
    // Two empty node files would make this a division by zero, so the split is 0 then.
    seed += static_cast<char>(rest == 0 ? 0 : f1.size() * 512 / rest);
    seed += f1 + f2;
    // The length 15 is needed because the first byte is NUL. Read from the start in threes, the
    // first bytes 0, 2, 5, 4 and 7 pick F, S, P, N and D from the index target's letters.
    seed += std::string("\x00\x05\x01\x02\x03\x04\x05\x09\x02\x04\x00\x00\x07\x03\x01", 15);
    // The old folder comes back before the removal, so that the process does not stand in a
    // deleted folder.
    fs::current_path(old);
    fs::remove_all(work);
    return seed;
}

// A database made by recfield's own create, packed in the repair target's input layout;
// with `damage`, the root of index 2 links to itself.
std::string RepairSeed(bool damage)
{
    const fs::path work = fs::temp_directory_path() / ("zorbix-corpus-" + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path old = fs::current_path();
    fs::current_path(work);
    std::vector<FieldDefinition> fields;
    for (const char* name : {"NAME", "AGE", "CITY", "ZIP", "BALANCE"}) {
        FieldDefinition f;
        f.name = name;
        f.format = "@@@@";
        fields.push_back(f);
    }
    CreateDatabase("FZ", fields);
    // Four lengths of two bytes, low byte first, go ahead of the four files in the same order: 300
    // bytes give 0x2C 0x01. A file over 65535 bytes would not fit its length.
    std::string lengths, bytes;
    for (const char* name : {"FZ.FLD", "FZ.key", "FZ.F1", "FZ.F2"}) {
        // Offset 17 exists only from 18 bytes on; a shorter node file stays as it was made.
        std::string data = ReadRegularFile(name);
        if (damage && std::string(name) == "FZ.F2" && data.size() > 17)
            data[16] = 1, data[17] = 0;
        lengths += static_cast<char>(data.size() & 0xFF);
        lengths += static_cast<char>(data.size() >> 8);
        bytes += data;
    }
    fs::current_path(old);
    fs::remove_all(work);
    return lengths + bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_corpus DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    Put(dir / "keys", "typing", "Hello\r\x7f\x08\t\x05");
    Put(dir / "keys", "sequences", "\x1b[A\x1b[B\x1bOP\x1b[15~\x1b[2~\x1b[1;5C\x1b");
    Put(dir / "keys", "utf8", "\xE2\x96\x88\xC3\xA9\xE2\x82\xAC");
    // An Esc held back with the click or key after it; 0xF6 is a pause.
    Put(dir / "keys", "held-esc",
        "\x1b\x1b[<0;30;15M\x1b\x1b[A\x1b\xF6\x1b[<0;3\xF6x\x04\x09\x04\x00");
    // In the old-style report each value is 32 too high: 0x84 is column 100 and 0x2E row 14. At
    // the end 0xF7 0x01 stands for a matched report start. The text after it is added separately,
    // because the 0 would otherwise be read as part of the hex escape.
    Put(dir / "keys", "mouse",
        std::string("\x1b[<0;52;14M\x1b[<0;52;14m\x1b[<65;200;3M\x1b[M \x84\x2e\xF7\x01") +
            "0;5;6M");
    Put(dir / "fld", "three",
        Field(1, "NAME", "####################", 5, 20) + Field(2, "SSN", "999-99-9999", 6, 20) +
            Field(3, "AMOUNT", "9999.99", 0, 0));
    // From column 79 only two of the 50 characters fit on an 80-column row, and "tail" leaves a
    // piece of a record at the end.
    Put(dir / "fld", "wide", Field(1, "WIDE", std::string(50, '#'), 25, 79) + "tail");
    Put(dir / "index", "small", IndexSeed({"NAME", "AGE", "CITY", "ZIP", "BALANCE"}));
    Put(dir / "index", "chain", IndexSeed({"A", "B", "C", "D", "E", "F", "G", "H"}));
    Put(dir / "repair", "sound", RepairSeed(false));
    Put(dir / "repair", "cycle", RepairSeed(true));
    std::string screen;
    for (int row = 1; row <= 25; ++row)
        screen += std::string(80, row % 3 == 0 ? '\xCD' : ' ');
    // The name is padded to 80 bytes, which with 25 rows of 80 makes the 2080 bytes of a screen
    // file.
    std::string name = "SAMPLE.FLD";
    name.resize(80, ' ');
    Put(dir / "screen", "full", screen + name);
    // Five rows and no database name.
    Put(dir / "screen", "short", screen.substr(0, 400));
    RecoveredDesign design{"/work", "F.FLD", {}, false, {}};
    for (int row = 1; row <= 25; ++row)
        design.lines[static_cast<size_t>(row)] =
            screen.substr(static_cast<size_t>(row - 1) * 80, 80);
    // Offsets 10 to 14 are columns 11 to 15 of row 3, the place that "3 11" names below.
    design.lines[3].replace(10, 5, std::string(5, '\xDB'));
    Put(dir / "recovery", "design", EncodeRecovery(design));
    Put(dir / "recovery", "cut", EncodeRecovery(design).substr(0, 60));
    // Places with the design: NAME where its placeholder is, then hostile ones to vary.
    design.with_positions = true;
    // A place is two characters of row, then two of column.
    design.positions = {{1, "3 11"}, {2, "0 0 "}, {3, "    "}};
    Put(dir / "recovery", "places", EncodeRecovery(design));
    // Each place is four characters, even the escape sequence, so the odd ones keep the usual
    // width. In two-on-one-cell the second field starts at column 12, inside the five cells from
    // column 11.
    const std::vector<std::pair<const char*, std::vector<RecoveredPosition>>> hostile = {
        {"escape-place", {{1, "\x1b[2J"}}},
        {"negative-place", {{1, "-1-1"}}},
        {"row-99", {{1, "9911"}}},
        {"two-on-one-cell", {{1, "3 11"}, {2, "3 12"}}},
        {"named-twice", {{1, "3 11"}, {1, "5 5 "}}},
    };
    for (const auto& [seed, places] : hostile) {
        // Replaces the places of the seed before, so each file shows one kind of trouble.
        design.positions = places;
        Put(dir / "recovery", seed, EncodeRecovery(design));
    }
    for (const test::SeedWalk& walk : test::WalkSeeds()) {
        // The description becomes the file name; two that differ only in the replaced characters
        // would share one file.
        std::string file = walk.what;
        for (char& ch : file)
            ch = ch == ' ' || ch == ',' || ch == '\'' ? '-' : ch;
        Put(dir / "walk", file, test::WalkBytes(walk.steps));
    }
    // Longer walks too, so that the fuzzer tries long ones from the start.
    std::mt19937 random(36);
    for (int n = 1; n <= 3; ++n) {
        std::string bytes(3 * 100, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        Put(dir / "walk", "random-" + std::to_string(n), bytes);
    }
    Put(dir / "picture", "text",
        "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n Name: \xE2\x96\x88\xE2\x96\x88 x\xC2\xA0\n");
    Put(dir / "picture", "ansi",
        "\x1b[0;37;44m\x1b[sAB\x1b[u\r\n\x1b[5;10H\x01\x10\x7f\x1b[1;31mX\x1b[2A\tY\x1b[0m\x1a"
        "SAUCE00");
    // UTF-8 art as the tools write it, with the escape strings a reader must skip whole.
    Put(dir / "picture", "utf8-ansi",
        "\x04\x1b]0;title\a\x1b[0;1;34;94m\xE2\x96\x84\xE2\x96\x88\x1b[0m \xE2\x96\x98\r\n"
        "\x1bPq#0\x1b\\\x1b_apc\x1b\\\x1b^pm\x1b\\\x1bXsos\x1b\\\x1b(B\xE2\x94\x8F\xE2\x94\x81"
        "\x1b[38;5;196m\xE2\x98\xBA\xE2\x97\x98\x1b[7m \x1b]2;never");
    // The import target takes the first byte as its choice: 5 % 3 is 2, UTF-8, and the bit of
    // value 4 turns look-alikes on. The byte also stays in the picture.
    Put(dir / "picture", "utf8-text",
        "\x05\xE2\x94\x8F\xE2\x94\x81\xE2\x94\x93 e\xCC\x81 \xEF\xBC\xA1\xE4\xB8\xAD\n\xE2\x98\xBA\n");
    return 0;
}
