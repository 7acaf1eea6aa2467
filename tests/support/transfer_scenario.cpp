#include "support/transfer_scenario.h"

#include <algorithm>

#include "app/menu_tables.h"
#include "ui/colors.h"
#include "ui/keyboard.h"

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

Scenario& pick_pattern(Scenario& s, const std::string& pattern) { return s.press_ext(SCAN_F5).type(pattern).enter(); }

std::string menu_title(const Scenario& s) {
    const std::string row = s.row(1);
    const std::size_t open = row.find("[ ");
    const std::size_t close = row.find(" ]", open);
    if (open == std::string::npos || close == std::string::npos) return "";
    return row.substr(open, close + 2 - open);
}

bool primary_menu_on_first_item(const Scenario& s) {
    return menu_title(s) == "[ Primary Menu ]" && s.attr(2, primary_menu[0].col) == menu_selected();
}

std::vector<std::string> host_files(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void expect_each_leaves_all_as_it_was(const Bytes& disk, const std::vector<ScriptedOperation>& operations,
                                      const std::string& msdos_name, const std::string& msdos_text) {
    for (const ScriptedOperation& op : operations) {
        SCOPED_TRACE(op.what);
        Scenario s;
        const auto image = s.path("coco.dsk");
        write_file(image, disk);
        s.mount('B', image);
        s.write_msdos_file(msdos_name, msdos_text);
        op.keys(s);
        s.run_until_idle();
        EXPECT_EQ(s.message(), op.message);
        EXPECT_EQ(primary_menu_on_first_item(s), op.failed);
        EXPECT_EQ(read_file(image), disk);
        EXPECT_EQ(host_files(s.msdos), std::vector<std::string>{msdos_name});
        EXPECT_EQ(s.read_msdos_file(msdos_name), msdos_text);
    }
}

}  // namespace vk::test
