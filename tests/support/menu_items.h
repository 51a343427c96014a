// Pop-up menu items for the tests: each label's first character is its hot key, as in the
// program's menus.
#pragma once

#include <initializer_list>
#include <vector>

#include "ui/menu.h"

namespace zorbix::test {

inline std::vector<MenuItem> Items(std::initializer_list<const char*> labels)
{
    std::vector<MenuItem> items;
    for (const char* label : labels)
        items.push_back({label, label[0]});
    return items;
}

inline const std::vector<MenuItem> kMainMenu =
    Items({"1 - File", "2 - Edit", "3 - Draw", "4 - Color Setup", "5 - Exit"});

// The chosen item as the tests count it: 1 ..., and 0 for Esc.
inline int Number(const MenuChoice& choice)
{
    return choice.item ? static_cast<int>(*choice.item) + 1 : 0;
}

} // namespace zorbix::test
