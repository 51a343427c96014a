#include "app/start_up.h"

#include "editor/commands.h"

namespace zorbix {

int RunProgram(Program& p)
{
    try {
        for (;;) {
            EditScreen(p);
            p.files.CloseAll();
        }
    } catch (const EndProgram& end) {
        p.files.CloseAll();
        return end.status;
    }
}

} // namespace zorbix
