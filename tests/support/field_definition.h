// A field definition for a test database: its length is its format's.
#pragma once

#include <string>

#include "recfield/recfield_lib.h"

namespace zorbix::test {

inline FieldDefinition Field(const std::string& name, const std::string& format,
                             const std::string& comment = "")
{
    FieldDefinition f;
    f.name = name;
    f.length = static_cast<int>(format.size());
    f.format = format;
    f.comment = comment;
    return f;
}

} // namespace zorbix::test
