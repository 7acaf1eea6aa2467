#include "transfer/transfer_menus.h"

#include "cocofs/coco_directory.h"

namespace vk {

const MenuItem coco_type_menu[4] = {
    {19, COCO_TYPE_MENU_NAMES[0], nullptr, "Compressed basic program in binary format"},
    {31, COCO_TYPE_MENU_NAMES[1], nullptr, "Data file created by a basic program"},
    {46, COCO_TYPE_MENU_NAMES[2], nullptr, "Machine language program or memory image file"},
    {56, COCO_TYPE_MENU_NAMES[3], nullptr, "ASCII data file or word processor TXT file"},
};

}  // namespace vk
