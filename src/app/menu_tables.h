// The menu tables of the primary loop: the primary menu and the sub-menus it runs itself.
#pragma once

#include "ui/menu.h"

namespace vk {

extern const MenuItem primary_menu[10];
extern const MenuItem terminate_menu[2];
extern const MenuItem copy_side_menu[2];
extern const MenuItem erase_side_menu[2];
extern const MenuItem format_menu_table[2];

}  // namespace vk
