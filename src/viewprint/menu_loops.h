// How the view and the print choose what to show: the COCO / MSDOS side menu
// their actions run, and the side's picker.
#pragma once

#include <optional>
#include <string>

#include "browser/dir_store.h"
#include "errors/error_state.h"
#include "ui/menu.h"

namespace vk {

// Runs the two-item side table on "COCO" under title; false after ESC.
bool choose_side(MenuTable table, const char* title, Side& side);
// The file picker of side: the picked name, or nullopt after ESC.
std::optional<std::string> pick_side_file(Side side);

}  // namespace vk
