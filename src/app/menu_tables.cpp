#include "app/menu_tables.h"

#include "app/dos_shell.h"
#include "app/startup.h"
#include "config/options.h"
#include "linefeed/linefeed.h"
#include "transfer/copy.h"
#include "transfer/erase.h"
#include "transfer/format_diskette.h"
#include "viewprint/print.h"
#include "viewprint/view.h"

namespace vk {

const MenuItem primary_menu[10] = {
    {5, "Copy", copy_menu, "Copy a file from COCO -> MSDOS or MSDOS -> COCO"},
    {11, "Dir", directory_menu, "Display the file directory for a COCO or MSDOS diskette"},
    {16, "Erase", erase_menu, "Erase a file on either a COCO or MSDOS diskette"},
    {23, "Format", format_menu, "Format a COCO compatible diskette"},
    {31, "Insert", linefeed_menu, "Insert linefeeds in an ASCII file"},
    {39, "Options", options_menu, "Veskarot configuration and directory options"},
    {48, "Print", print_menu, "Print a file in ASCII or DUMP format"},
    {55, "Remove", linefeed_menu, "Remove linefeeds from an ASCII file"},
    {63, "Shell", dos_shell, "Invoke the MS-DOS shell (requires COMMAND.COM on boot drive)"},
    {70, "View", view_menu, "Display a COCO or MSDOS file on the video screen"},
};

const MenuItem terminate_menu[2] = {
    {33, "Yes", nullptr, "Terminate VESKAROT and return to DOS"},
    {40, "No", nullptr, "Abort terminate request - return to Primary Menu"},
};

const MenuItem copy_side_menu[2] = {
    {33, "COCO", copy_coco_file, "Copy a COCO file to an MSDOS diskette"},
    {40, "MSDOS", copy_msdos_file, "Copy an MSDOS file to a COCO diskette"},
};

const MenuItem erase_side_menu[2] = {
    {33, "COCO", erase_coco_file, "Erase a COCO file"},
    {40, "MSDOS", erase_msdos_file, "Erase an MSDOS file"},
};

const MenuItem format_menu_table[2] = {
    {33, "Yes", format_coco_diskette, "Format a COCO compatiable diskette"},
    {40, "No", nullptr, "Abort format request - return to Primary Menu"},
};

}  // namespace vk
