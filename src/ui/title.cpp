#include "ui/title.h"

// Not built yet.
namespace zorbix {

void TitleBox(Screen&) {}
void FormatsInformation(Console&) {}
void NoDataFileNotice(Console&) {}
void EmptyDatabaseNotice(Console&) {}

} // namespace zorbix
