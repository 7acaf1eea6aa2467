// Inserting a line feed after every CR of a text file, or removing every
// line feed, on either side, through a temporary file beside the source.
#pragma once

#include <cstdint>
#include <string>

namespace vk {

// The temporary file on both sides (on a COCO diskette IRLF1 with the
// extension $$$).
constexpr const char* LINEFEED_TEMP_NAME = "IRLF1.$$$";

constexpr int LF_REMOVE = 0;
constexpr int LF_INSERT = 1;

// The primary items "Insert" (index 4) and "Remove" (any other index).
void linefeed_menu(int index);
// Converts one file picked by the user; mode LF_INSERT or LF_REMOVE.
void convert_coco_file(int mode);
void convert_msdos_file(int mode);
// The result line: the count of line feeds, the side ("COCO" or "MSDOS")
// and the file name.
void report_linefeeds(int mode, std::uint16_t count, const char* side, const std::string& name);

}  // namespace vk
