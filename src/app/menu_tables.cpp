#include "app/menu_tables.h"

#include "app/dos_shell.h"
#include "app/startup.h"
#include "browser/browser.h"
#include "browser/sort.h"
#include "cocodisk/coco_format.h"
#include "config/config_file.h"
#include "config/options.h"
#include "config/pickers.h"
#include "linefeed/linefeed.h"
#include "transfer/copy.h"
#include "transfer/erase.h"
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

const MenuItem directory_side_menu[2] = {
    {33, "COCO", show_coco_listing, "Display the directory of the COCO diskette"},
    {40, "MSDOS", show_msdos_listing, "Display the directory of the MSDOS diskette"},
};

const MenuItem erase_side_menu[2] = {
    {33, "COCO", erase_coco_file, "Erase a COCO file"},
    {40, "MSDOS", erase_msdos_file, "Erase an MSDOS file"},
};

const MenuItem insert_side_menu[2] = {
    {33, "COCO", convert_coco_file, "Insert linefeeds into an ASCII COCO file"},
    {40, "MSDOS", convert_msdos_file, "Insert linefeeds into an ASCII MSDOS file"},
};

const MenuItem remove_side_menu[2] = {
    {33, "COCO", convert_coco_file, "Remove linefeeds from an ASCII COCO file"},
    {40, "MSDOS", convert_msdos_file, "Remove linefeeds from an ASCII MSDOS file"},
};

const MenuItem print_side_menu[2] = {
    {33, "COCO", nullptr, "Print a COCO file"},
    {40, "MSDOS", nullptr, "Print an MSDOS file"},
};

const MenuItem view_side_menu[2] = {
    {33, "COCO", nullptr, "View a COCO file"},
    {40, "MSDOS", nullptr, "View an MSDOS file"},
};

const MenuItem format_menu_table[2] = {
    {33, "Yes", format_coco_diskette, "Format a COCO compatiable diskette"},
    {40, "No", nullptr, "Abort format request - return to Primary Menu"},
};

const MenuItem print_mode_menu[2] = {
    {32, "Ascii", print_ascii, "Print file in ASCII format"},
    {41, "Dump", print_dump, "Print file in Hex/ASCII format"},
};

const MenuItem view_mode_menu[2] = {
    {32, "Ascii", view_ascii, "View file in ASCII format"},
    {41, "Dump", view_dump, "View file in Hex/ASCII format"},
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

const MenuItem coco_type_menu[4] = {
    {19, "Basic Pgm", nullptr, "Compressed basic program in binary format"},
    {31, "Data (Basic)", nullptr, "Data file created by a basic program"},
    {46, "M/L Pgm", nullptr, "Machine language program or memory image file"},
    {56, "Ascii", nullptr, "ASCII data file or word processor TXT file"},
};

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
