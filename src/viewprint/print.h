// The file print: a file of either side sent to the standard printer, as it
// is or as a dump, after a heading that names it. ESC abandons it between
// any two bytes.
#pragma once

#include <cstdint>
#include <string>

#include "browser/dir_store.h"

namespace vk {

// Operation of the primary menu item "Print".
void print_menu(int index);
// The "Ascii" and "Dump" actions of the Print menu.
void print_ascii(int index);
void print_dump(int index);
// Picks a file of side and prints it in mode (ASCII_MODE or DUMP_MODE); ESC
// ends the print (also while it waits for the printer).
void print_one_file(Side side, int mode);
// Opens name on side, prints the heading and the file, closes it and hands
// DOS what it made (printer_end_job ends the job).
void print_file(Side side, int mode, const std::string& name);
// Prints the heading that names the file and shows the progress message.
void print_header(const std::string& name);
// Adds b to the printed dump line.
void print_dump_byte(std::uint8_t b);
// Completes the printed dump line to its 80 columns and blanks its
// character column.
void print_dump_end_line();

}  // namespace vk
