// The menu tables of the View and Print menus.
#pragma once

#include "ui/menu.h"

namespace vk {

extern const MenuItem print_side_menu[2];
extern const MenuItem view_side_menu[2];
extern const MenuItem print_mode_menu[2];
extern const MenuItem view_mode_menu[2];

}  // namespace vk
