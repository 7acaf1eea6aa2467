// The menu tables of the Insert and Remove linefeed menus.
#pragma once

#include "ui/menu.h"

namespace vk {

extern const MenuItem insert_side_menu[2];
extern const MenuItem remove_side_menu[2];

}  // namespace vk
