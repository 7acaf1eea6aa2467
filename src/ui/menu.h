// The menu engine: one row of items across the menu panel.
#pragma once

#include <span>

namespace vk {

using MenuHandler = void (*)(int);

struct MenuItem {
    int col;              // screen column of the name on row 2
    const char* name;     // first character, upper-cased, is the hot letter
    MenuHandler handler;  // nullptr: none
    const char* description;
};

constexpr int MENU_MAX_ITEMS = 10;
constexpr int MENU_ESCAPE = -99;

// A menu's items, the table's own size giving their count.
using MenuTable = std::span<const MenuItem>;

// Returns the chosen index (0 to size - 1) or MENU_ESCAPE.
int menu_run(MenuTable table, int initial, const char* title);

}  // namespace vk
