// Temporary stand-ins for the browser and loading until they land.
#include "browser/browser.h"
#include "browser/dir_load.h"
#include "browser/picker.h"

namespace vk {

void show_msdos_directory() {}
void draw_page(unsigned) {}
std::optional<std::string> pick_msdos_file() { return std::nullopt; }
std::optional<std::string> pick_coco_file() { return std::nullopt; }

}  // namespace vk
