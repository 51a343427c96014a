/*
 * Fills the screen with a repeating pattern: characters cycle every 26 cells, attributes every 97.
 */
#include "support/recording_console.h"

namespace zorbix::test {

void Paint(Screen& screen)
{
    for (int i = 0; i < kScreenCells; ++i)
        screen.cells[i] = Cell{static_cast<uint8_t>('a' + i % 26), static_cast<uint8_t>(i % 97)};
}

} // namespace zorbix::test
