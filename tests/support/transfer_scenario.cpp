#include "support/transfer_scenario.h"

#include <algorithm>

#include "ui/colors.h"
#include "ui/keyboard.h"
#include "ui/menu_tables.h"

namespace vk::test {

namespace fs = std::filesystem;

fs::path mount_coco(Scenario& s, const CocoImage& disk) {
    const fs::path image = s.path("coco.dsk");
    disk.write(image);
    s.mount('B', image);
    return image;
}

Scenario& copy_from(Scenario& s, char side) { return s.press('c').press(side); }

Scenario& erase_on(Scenario& s, char side) { return s.press('e').press(side); }

Scenario& pick(Scenario& s, int k) {
    s.press_ext(SCAN_HOME);
    for (int i = 0; i < k; ++i) s.press_ext(SCAN_DOWN);
    return s.enter();
}

Scenario& pick_pattern(Scenario& s, const std::string& pattern) {
    return s.press_ext(SCAN_F5).type(pattern).enter();
}

std::string menu_title(const Scenario& s) {
    const std::string row = s.row(1);
    const std::size_t open = row.find("[ ");
    const std::size_t close = row.find(" ]", open);
    if (open == std::string::npos || close == std::string::npos) return "";
    return row.substr(open, close + 2 - open);
}

bool primary_menu_on_first_item(const Scenario& s) {
    return menu_title(s) == "[ Primary Menu ]" &&
           s.attr(2, primary_menu[0].col) == menu_selected();
}

std::vector<std::string> host_files(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vk::test
