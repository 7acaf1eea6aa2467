#include "transfer/transfer_menus.h"

namespace vk {

const MenuItem coco_type_menu[4] = {
    {19, "Basic Pgm", nullptr, "Compressed basic program in binary format"},
    {31, "Data (Basic)", nullptr, "Data file created by a basic program"},
    {46, "M/L Pgm", nullptr, "Machine language program or memory image file"},
    {56, "Ascii", nullptr, "ASCII data file or word processor TXT file"},
};

}  // namespace vk
