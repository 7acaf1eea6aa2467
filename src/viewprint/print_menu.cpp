#include "browser/dir_store.h"
#include "dump/dump_line.h"
#include "errors/error_state.h"
#include "ui/menu_loop.h"
#include "ui/zones.h"
#include "viewprint/menu_loops.h"
#include "viewprint/output_mode.h"
#include "viewprint/print.h"
#include "viewprint/printer.h"
#include "viewprint/viewprint_menus.h"

namespace vk {

namespace {

constexpr const char* PRINT_MENU_TITLE = "[ Print File Menu ]";

}  // namespace

void print_menu(int) {
    run_sub_menu(print_mode_menu, PRINT_MENU_TITLE, {.operation = OP_PRINT, .pass_selection = true});
}

void print_ascii(int) {
    work_title = "[ Print ASCII File ]";
    Side side{};
    if (!choose_side(print_side_menu, PRINT_MENU_TITLE, side)) return;
    print_one_file(side, ASCII_MODE);
    printer_end_job();
}

void print_dump(int) {
    dump_line_reset();
    work_title = "[ Print DUMP File ]";
    Side side{};
    if (!choose_side(print_side_menu, PRINT_MENU_TITLE, side)) return;
    print_one_file(side, DUMP_MODE);
    // Also after ESC: the partial line is completed to its full width.
    if (dump_line.dump_count > 0) print_dump_end_line();
    printer_end_job();
}

}  // namespace vk
