// Damaged COCO files: a chain that loops, names a granule the diskette does
// not have, ends in a value Disk BASIC never writes, or shares a granule
// with another file's chain. Listing gives such a file the size its walk
// allows; reading it ends the operation with a message naming it, and
// deleting it frees only the granules no other file uses.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "cocofs/granule_chain.h"

namespace vk {

// For each granule, how many files' chains use it.
using GranuleUse = std::array<std::uint8_t, EXTENDED_GRANULE_COUNT>;

// The granules that the live entries of the directory use, leaving out the
// entry at (skip_sector, skip_index), from granule_table as read. Reads the
// directory into a buffer of its own (coco_dir.directory_sector and coco_dir.entry_scratch
// stay as they are).
GranuleUse granules_of_other_files(int skip_sector, int skip_index);

// Whether the file of a walked chain is damaged, given the other files' use.
bool coco_file_damaged(const ChainWalk& walk, const GranuleUse& others);

// Ends the operation with "COCO file <name> is damaged" " while reading file".
[[noreturn]] void raise_damaged_coco_file(std::string_view file_name);

// The chain of the file whose entry (first_granule as stored) lies at
// (sector, index); a damaged file ends the operation, named file_name.
ChainWalk whole_file_chain(std::string_view file_name, int first_granule, int sector, int index);

}  // namespace vk
