#include "config/config_menus.h"
#include "config/options.h"
#include "errors/error_state.h"
#include "ui/menu_loop.h"

namespace vk {

void options_menu(int) { run_menu_loop(options_menu_table, "[ VESKAROT Options ]", 1, OP_OPTIONS); }

void config_menu(int) { run_menu_loop(config_menu_table, "[ VESKAROT Configuration ]", 0, KEEP_OPERATION); }

}  // namespace vk
