#include "app/startup.h"
#include "config/options.h"
#include "errors/error_state.h"
#include "ui/menu_tables.h"

namespace vk {

void options_menu(int) {
    int selection = 0;
    for (;;) {
        selection = menu_run(options_menu_table, 2, selection, "[ VESKAROT Options ]");
        if (selection < 0) return;
        const MenuItem& item = options_menu_table[selection];
        if (item.handler == nullptr) {
            report_not_implemented();
            continue;
        }
        error_state.operation = OP_OPTIONS;
        item.handler(1);
    }
}

void config_menu(int) {
    int selection = 0;
    for (;;) {
        selection = menu_run(config_menu_table, 4, selection, "[ VESKAROT Configuration ]");
        if (selection < 0) return;
        const MenuItem& item = config_menu_table[selection];
        if (item.handler == nullptr) {
            report_not_implemented();
            continue;
        }
        item.handler(0);
    }
}

}  // namespace vk
