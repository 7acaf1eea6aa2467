#include "errors/error_state.h"
#include "linefeed/linefeed.h"
#include "linefeed/linefeed_menus.h"
#include "ui/menu_loop.h"

namespace vk {

namespace {

constexpr int INSERT_ITEM_INDEX = 4;

}  // namespace

void linefeed_menu(int index) {
    const bool insert = index == INSERT_ITEM_INDEX;
    // The operation is set once, before the menu first runs.
    error_state.operation = insert ? OP_INSERT_LF : OP_REMOVE_LF;
    run_sub_menu(insert ? MenuTable(insert_side_menu) : MenuTable(remove_side_menu),
                 insert ? "[ Insert Linefeeds Menu ]" : "[ Remove Linefeeds Menu ]",
                 {.argument = insert ? LF_INSERT : LF_REMOVE});
}

}  // namespace vk
