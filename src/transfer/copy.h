// Copying files between the COCO diskette and the current MS-DOS directory,
// byte for byte in both directions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos/dos.h"

namespace vk {

constexpr int COPY_BUFFER_SIZE = 23040;  // ten granules

// The Copy sub-menu's operations.
void copy_coco_file(int index);
void copy_msdos_file(int index);

// Per-file copies: 1 when copied, 0 when skipped for lack of space (and in
// a wildcard run, a COCO name MS-DOS cannot hold).
int copy_coco_to_msdos(const std::string& name);
int copy_msdos_to_coco(const std::string& name, int type);

// The first character for which MS-DOS refuses name (a second period, or
// the period or blank of a name that is empty before it), 0 when it takes it.
char msdos_bad_char(const std::string& name);
// Returns only when MS-DOS accepts name; otherwise program error 8.
void check_msdos_name(const std::string& name);
// Reads size * count bytes, stopping early only at the end of the file;
// returns the bytes read (0 at the end). The host's DOS read already goes on
// to the count or the end, so the block comes in one call rather than a call
// per byte.
unsigned read_msdos_block(std::uint8_t* buffer, unsigned size, unsigned count, const host::DosFile& file);

}  // namespace vk
