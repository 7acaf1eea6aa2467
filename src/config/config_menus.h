// The menu tables of the Options and configuration menus.
#pragma once

#include "ui/menu.h"

namespace vk {

extern const MenuItem options_menu_table[2];
extern const MenuItem config_menu_table[4];

}  // namespace vk
