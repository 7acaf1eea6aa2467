// The file view: a file of either side shown in a scrolling window, as text
// or as a dump, paused with SPACE and abandoned with ESC.
#pragma once

#include <string>

#include "browser/dir_store.h"

namespace vk {

// Operation of the primary menu item "View".
void view_menu(int index);
// The "Ascii" and "Dump" actions of the View menu.
void view_ascii(int index);
void view_dump(int index);
// Picks a file of side and views it in mode (ASCII_MODE or DUMP_MODE).
void view_one_file(Side side, int mode);
// Opens name on side, shows it, waits for the closing key and closes
// everything.
void view_file(Side side, int mode, const std::string& name);

}  // namespace vk
