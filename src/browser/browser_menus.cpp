#include "browser/browser_menus.h"

#include "browser/browser.h"
#include "browser/sort.h"

namespace vk {

const MenuItem directory_side_menu[2] = {
    {33, "COCO", show_coco_listing, "Display the directory of the COCO diskette"},
    {40, "MSDOS", show_msdos_listing, "Display the directory of the MSDOS diskette"},
};

const MenuItem sort_sequence_menu[2] = {
    {29, "Ascending", nullptr, "Sort directory entries in ascending sequence"},
    {41, "Descending", nullptr, "Sort directory entries in descending sequence"},
};

const MenuItem sort_field_table[4] = {
    {25, "Name", sort_by, "Sort directory entries by filename and extension"},
    {32, "Extension", sort_by, "Sort directory entries by file extension"},
    {44, "Size", sort_by, "Sort directory entries by file size"},
    {51, "Date", sort_by, "Sort directory entries by file date"},
};

}  // namespace vk
