// A sub-menu that runs until ESC and calls the operation of each chosen item.
#pragma once

#include "errors/error_state.h"
#include "ui/menu.h"

namespace vk {

constexpr Operation KEEP_OPERATION{-1};

// How a sub-menu hands a chosen item to its operation. The defaults: keep
// ErrorState's operation and the work title, call the operation with 0, and
// report an item without one as not implemented.
struct SubMenuRules {
    Operation operation = KEEP_OPERATION;  // ErrorState's operation before each call
    const char* work_title = nullptr;      // the work title before each call, unless null
    bool pass_selection = false;           // call with the chosen item's index, not argument
    int argument = 0;
    bool unimplemented_ends = false;  // an item without an operation ends the menu
};

// Writes on the message line that the chosen item has no operation yet.
void report_not_implemented();

// Runs table (under title) first on item 0 and then on the item chosen
// last, and hands each chosen item to its operation as rules say. ESC
// returns.
void run_sub_menu(MenuTable table, const char* title, const SubMenuRules& rules = {});

}  // namespace vk
