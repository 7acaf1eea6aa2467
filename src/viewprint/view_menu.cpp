#include "browser/dir_store.h"
#include "dump/dump_line.h"
#include "errors/error_state.h"
#include "ui/menu_loop.h"
#include "viewprint/menu_loops.h"
#include "viewprint/output_mode.h"
#include "viewprint/view.h"
#include "viewprint/viewprint_menus.h"

namespace vk {

namespace {

constexpr const char* VIEW_MENU_TITLE = "[ View File Menu ]";

}  // namespace

void view_menu(int) { run_sub_menu(view_mode_menu, VIEW_MENU_TITLE, {.operation = OP_VIEW, .pass_selection = true}); }

void view_ascii(int) {
    Side side{};
    if (!choose_side(view_side_menu, VIEW_MENU_TITLE, side)) return;
    view_one_file(side, ASCII_MODE);
}

void view_dump(int) {
    Side side{};
    if (!choose_side(view_side_menu, VIEW_MENU_TITLE, side)) return;
    dump_line_reset();
    view_one_file(side, DUMP_MODE);
}

}  // namespace vk
