// Erasing files on either side, and keeping the listing in step.
#pragma once

#include <string>

namespace vk {

// The Erase sub-menu's operations.
void erase_coco_file(int index);
void erase_msdos_file(int index);

int erase_coco(const std::string& name);
int erase_msdos(const std::string& name, int extra);
// Removes record browser_state.current_index from the store and redraws the page.
void remove_current_record();

}  // namespace vk
