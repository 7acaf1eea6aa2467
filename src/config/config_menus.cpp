#include "config/config_menus.h"

#include "browser/change_directory.h"
#include "config/config_file.h"
#include "config/options.h"
#include "config/pickers.h"

namespace vk {

const MenuItem options_menu_table[2] = {
    {33, "Config", config_menu, "Modify the VESKAROT configuration"},
    {42, "Dir", [](int from_options) { change_directory(from_options); }, "Change the current MSDOS directory"},
};

const MenuItem config_menu_table[4] = {
    {24, "Boxes", [](int) { box_picker(); }, "Define VESKAROT box types"},
    {32, "Colors", [](int) { colour_picker(); }, "Define VESKAROT text colors"},
    {41, "Drives", [](int) { drive_picker(); }, "Define default COCO and MSDOS drives"},
    {50, "Save", [](int) { save_configuration(); }, "Save the current configuration to disk"},
};

}  // namespace vk
