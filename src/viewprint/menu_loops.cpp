#include "viewprint/menu_loops.h"

#include "browser/picker.h"
#include "errors/error_state.h"

namespace vk {

void run_mode_menu(MenuTable table, const char* title, Operation operation) {
    int selection = 0;
    for (;;) {
        selection = menu_run(table, selection, title);
        if (selection < 0) return;
        error_state.operation = operation;
        table[selection].handler(selection);
    }
}

bool choose_side(MenuTable table, const char* title, Side& side) {
    const int choice = menu_run(table, 0, title);
    if (choice < 0) return false;
    side = choice == 0 ? Side::COCO : Side::MSDOS;
    return true;
}

std::optional<std::string> pick_side_file(Side side) {
    return side == Side::COCO ? pick_coco_file() : pick_msdos_file();
}

}  // namespace vk
