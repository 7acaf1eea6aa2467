#include "viewprint/menu_loops.h"

#include "browser/picker.h"

namespace vk {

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
