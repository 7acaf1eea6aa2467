// Every menu table of the program.
#pragma once

#include "ui/menu.h"

namespace vk {

extern const MenuItem primary_menu[10];
extern const MenuItem terminate_menu[2];
extern const MenuItem copy_side_menu[2];
extern const MenuItem directory_side_menu[2];
extern const MenuItem erase_side_menu[2];
extern const MenuItem insert_side_menu[2];
extern const MenuItem remove_side_menu[2];
extern const MenuItem print_side_menu[2];
extern const MenuItem view_side_menu[2];
extern const MenuItem format_menu_table[2];
extern const MenuItem print_mode_menu[2];
extern const MenuItem view_mode_menu[2];
extern const MenuItem sort_sequence_menu[2];
extern const MenuItem sort_field_table[4];
extern const MenuItem coco_type_menu[4];
extern const MenuItem options_menu_table[2];
extern const MenuItem config_menu_table[4];

}  // namespace vk
