// Runs a built program as a script would: no terminal (a session of its own, standard input
// from /dev/null), standard output and error caught.
#pragma once

#include <string>
#include <vector>

namespace zorbix::test {

struct Ran {
    int status = -1; // the exit status, or -1 when it did not end by itself
    std::string out, err;
};

Ran RunBinary(const std::string& program, const std::vector<std::string>& args);

} // namespace zorbix::test

#include <map>

namespace zorbix::test {

// The bytes of a screen file: design lines (row -> text from column 1) padded to 80, then
// record 26 holding `database`.
inline std::string ScreenBytes(const std::map<int, std::string>& lines, const std::string& database)
{
    std::string data;
    for (int row = 1; row <= 25; ++row) {
        std::string line = lines.count(row) ? lines.at(row) : "";
        line.resize(80, ' ');
        data += line;
    }
    std::string name = database;
    name.resize(80, ' ');
    return data + name;
}

} // namespace zorbix::test
