// The menu tables of the browser: the directory sides and the sort dialogue.
#pragma once

#include "ui/menu.h"

namespace vk {

extern const MenuItem directory_side_menu[2];
extern const MenuItem sort_sequence_menu[2];
extern const MenuItem sort_field_table[4];

}  // namespace vk
