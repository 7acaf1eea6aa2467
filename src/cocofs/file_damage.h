// Damaged COCO files: a chain that loops, names a granule the diskette does
// not have, or ends in a value Disk BASIC never writes. A granule that
// another entry's chain also uses does not damage a file: Disk BASIC reads
// a file by its own chain alone, and games draw pictures in the directory
// with entries pointing into a real file's granules. Listing gives a
// damaged file the size its walk allows; reading it ends the operation
// with a message naming it. Deleting any file frees only the granules no
// other file uses.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "cocofs/granule_chain.h"

namespace vk {

// For each granule, how many files' chains use it.
using GranuleUse = std::array<std::uint8_t, MAX_GRANULE_COUNT>;

// The granules that the live entries of the directory use, leaving out the
// entry at (skip_sector, skip_index), from disk's granule_table as read.
// Reads the directory into a buffer of its own (the disk's dir.directory_sector
// and dir.entry_scratch stay as they are).
GranuleUse granules_of_other_files(int skip_sector, int skip_index, const CocoDisk& disk = coco_disk());

// Ends the operation with "COCO file <name> is damaged" " while reading file".
[[noreturn]] void raise_damaged_coco_file(std::string_view file_name);

// The chain of the file whose entry names first_granule (as stored), walked
// through disk's granule_table; a damaged file ends the operation, named file_name.
ChainWalk whole_file_chain(std::string_view file_name, int first_granule, const CocoDisk& disk = coco_disk());

}  // namespace vk
