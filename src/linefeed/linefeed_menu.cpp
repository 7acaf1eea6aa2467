#include "app/startup.h"
#include "errors/error_state.h"
#include "linefeed/linefeed.h"
#include "ui/menu_tables.h"

namespace vk {

namespace {

constexpr int INSERT_ITEM_INDEX = 4;

}  // namespace

void linefeed_menu(int index) {
    const int mode = index == INSERT_ITEM_INDEX ? LF_INSERT : LF_REMOVE;
    const MenuItem* table = mode == LF_INSERT ? insert_side_menu : remove_side_menu;
    const char* title = mode == LF_INSERT ? "[ Insert Linefeeds Menu ]" : "[ Remove Linefeeds Menu ]";
    error_state.operation = mode == LF_INSERT ? OP_INSERT_LF : OP_REMOVE_LF;
    int selection = 0;
    for (;;) {
        selection = menu_run(table, 2, selection, title);
        if (selection < 0) return;
        if (table[selection].handler == nullptr) {
            report_not_implemented();
            continue;
        }
        table[selection].handler(mode);
    }
}

}  // namespace vk
