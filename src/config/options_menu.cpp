#include "config/config_menus.h"
#include "config/options.h"
#include "errors/error_state.h"
#include "ui/menu_loop.h"

namespace vk {

void options_menu(int) {
    run_sub_menu(options_menu_table, "[ VESKAROT Options ]", {.operation = OP_OPTIONS, .argument = 1});
}

void config_menu(int) { run_sub_menu(config_menu_table, "[ VESKAROT Configuration ]"); }

}  // namespace vk
