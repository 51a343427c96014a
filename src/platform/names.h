// Which names a user may give: bare names for the files a dialog writes, and DOS names for
// databases, which the family's programs must be able to open.
#pragma once

#include <string>

namespace zorbix {

// Why a name typed in a dialog cannot be used, or "" when it can: it must name a file of
// the current folder, so no '/', no '\' and no "..".
std::string TypedNameFault(const std::string& name);
// A DOS file name: 1-8 letters, digits or _ - $ ~ ! # % & @, optionally a "." and up to
// three more of them.
bool IsDosName(const std::string& name);

} // namespace zorbix
