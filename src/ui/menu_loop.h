// A sub-menu that runs until ESC and calls the operation of each chosen item.
#pragma once

#include "errors/error_state.h"
#include "ui/menu.h"

namespace vk {

constexpr Operation KEEP_OPERATION{-1};

// Writes on the message line that the chosen item has no operation yet.
void report_not_implemented();

// Runs table (under title) first on item 0 and then on the item
// chosen last. A chosen item's operation is called with argument, after
// ErrorState's operation is set to operation (unless KEEP_OPERATION); an
// item without one reports that it is not implemented. ESC returns.
void run_menu_loop(MenuTable table, const char* title, int argument, Operation operation);

}  // namespace vk
