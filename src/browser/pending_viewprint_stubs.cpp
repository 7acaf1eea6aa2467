// Temporary stand-ins for the file pickers until the browser lands: nothing
// is ever picked.
#include "browser/picker.h"

namespace vk {

std::optional<std::string> pick_coco_file() { return std::nullopt; }
std::optional<std::string> pick_msdos_file() { return std::nullopt; }

}  // namespace vk
