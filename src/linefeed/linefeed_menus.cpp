#include "linefeed/linefeed_menus.h"

#include "linefeed/linefeed.h"

namespace vk {

const MenuItem insert_side_menu[2] = {
    {33, "COCO", convert_coco_file, "Insert linefeeds into an ASCII COCO file"},
    {40, "MSDOS", convert_msdos_file, "Insert linefeeds into an ASCII MSDOS file"},
};

const MenuItem remove_side_menu[2] = {
    {33, "COCO", convert_coco_file, "Remove linefeeds from an ASCII COCO file"},
    {40, "MSDOS", convert_msdos_file, "Remove linefeeds from an ASCII MSDOS file"},
};

}  // namespace vk
