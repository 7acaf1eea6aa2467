#include "viewprint/viewprint_menus.h"

#include "viewprint/print.h"
#include "viewprint/view.h"

namespace vk {

const MenuItem print_side_menu[2] = {
    {33, "COCO", nullptr, "Print a COCO file"},
    {40, "MSDOS", nullptr, "Print an MSDOS file"},
};

const MenuItem view_side_menu[2] = {
    {33, "COCO", nullptr, "View a COCO file"},
    {40, "MSDOS", nullptr, "View an MSDOS file"},
};

const MenuItem print_mode_menu[2] = {
    {32, "Ascii", print_ascii, "Print file in ASCII format"},
    {41, "Dump", print_dump, "Print file in Hex/ASCII format"},
};

const MenuItem view_mode_menu[2] = {
    {32, "Ascii", view_ascii, "View file in ASCII format"},
    {41, "Dump", view_dump, "View file in Hex/ASCII format"},
};

}  // namespace vk
