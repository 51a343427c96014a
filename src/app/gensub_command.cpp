#include "app/gensub_command.h"

#include "app/cli.h"
#include "app/command_support.h"
#include "formats/sub_text.h"
#include "formats/text.h"
#include "platform/ascii.h"
#include "platform/files.h"

namespace zorbix {
namespace {

// As the dialog's field leaves it: upper case, without leading and trailing blanks.
std::string DialogAnswer(const std::string& typed) { return Stripped(AsciiUpper(typed)); }

} // namespace

int GenSubCommand(const GenSubOptions& g)
{
    const std::string name = DialogAnswer(TypedText(g.name, "NAME"));
    const std::string title = DialogAnswer(TypedText(g.title, "TITLE"));
    if (name.empty())
        throw Failure{"NAME is empty", 2};
    if (name.size() > 8)
        throw Failure{"NAME has more than the 8 characters of a SUB's name", 2};
    if (!IsSubName(name)) // a blank or a colon would make the SUB's first line no BASIC
        throw Failure{"NAME is a SUB's name: letters and digits only, not \"" + g.name + "\"", 2};
    if (title.size() > 50) // asked as the editor asks it; not written to the file
        throw Failure{"TITLE has more than 50 characters", 2};
    const ScreenFileText screen = ReadScreen(g.input).screen;
    try {
        ReplaceFile(name + ".bas", SubText(screen.lines, name), false);
    } catch (const FileError& e) {
        throw Failure{e.what()};
    }
    return 0;
}

} // namespace zorbix
