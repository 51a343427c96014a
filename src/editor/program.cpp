/*
 * Starts the session on the given console, whose keyboard receives SurfaceOnlyKeys().
 */
#include "editor/program.h"

#include "editor/surface_keys.h"

namespace zorbix {

Program::Program(Console& a_console) : Session(a_console)
{
    console.keyboard.OwnKeys(SurfaceOnlyKeys());
}

} // namespace zorbix
