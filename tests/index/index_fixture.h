// The index tests' fixture: an index on SAMPLE in a fresh folder, with commands that take
// and return plain values, and the bytes of its node records.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "index/index_file.h"
#include "index/index_manager.h"
#include "support/temp_dir.h"

namespace zorbix::test {

struct Result {
    std::string key;
    int16_t record_number;
    int16_t node;
};

// An index on SAMPLE with commands that take and return plain values.
class IndexTest : public testing::Test {
  protected:
    void Make(int n, int key_length)
    {
        index_.IndexCreate(n, "SAMPLE.FLD", key_length, "SAMPLE");
        ASSERT_NO_THROW(index_.IndexOpen(n, "SAMPLE.FLD"));
    }
    Result Run(IndexOp op, std::string key = "", int16_t record_number = 0, int16_t node = 0,
               int n = 2)
    {
        try {
            const IndexCursor r = index_.IndexCommand(op, n, {key, record_number, node});
            return {r.key, r.record, r.node};
        } catch (const IndexFault& e) {
            ADD_FAILURE() << e.what();
            return {key, 0, 0};
        }
    }
    void Add(const std::string& key, int16_t record_number, int n = 2)
    {
        ASSERT_EQ(Run(IndexOp::Add, key, record_number, 0, n).node, 1);
    }
    NodeRecord Node(int record, int key_length = 16, const std::string& file = "SAMPLE.F2")
    {
        const std::string bytes = ReadFile(file);
        const size_t length = static_cast<size_t>(key_length + 10);
        return DecodeNode(bytes.substr((static_cast<size_t>(record) - 1) * length, length),
                          key_length);
    }
    static std::string Padded(const std::string& key, size_t width = 16)
    {
        std::string padded = key;
        padded.resize(width, ' ');
        return padded;
    }

    TempDir dir_;
    IndexManager index_;
};

inline std::string Word(int value)
{
    std::string bytes(2, '\0');
    SetWord(bytes, 0, value);
    return bytes;
}

inline std::string NodeBytes(const std::string& key, int left, int right, int parent, int data,
                             int link = 0)
{
    return key + Word(left) + Word(right) + Word(parent) + Word(data) + Word(link);
}

} // namespace zorbix::test
