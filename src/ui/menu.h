// The menu engine: one row of items across the menu panel.
#pragma once

namespace vk {

using MenuHandler = void (*)(int);

struct MenuItem {
    int col;                 // screen column of the name on row 2
    const char* name;        // first character, upper-cased, is the hot letter
    MenuHandler handler;     // nullptr: none
    const char* description;
};

constexpr int MENU_MAX_ITEMS = 10;
constexpr int MENU_ESCAPE = -99;

// Returns the chosen index (0 to count - 1) or MENU_ESCAPE.
int menu_run(const MenuItem* table, int count, int initial, const char* title);

}  // namespace vk
