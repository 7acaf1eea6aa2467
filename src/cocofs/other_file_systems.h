// The marks other CoCo and Dragon file systems leave on a diskette, for the
// Disk BASIC check: a diskette whose directory track is blank is another
// system's when one of them is there.
//
// - OS-9: its identification sector (os9_identification.h) whose total
//   sectors the image holds.
// - FLEX: its system information record (track 0 sector 3): bytes 29-32
//   the first and last free sector (track, sector), 33-34 the free sector
//   count, 35-37 the date (month, day, year), 38 the last track, 39 the
//   last sector of a track (18, or 36 on two sides).
// - Dragon DOS: its directory track is track 20; bytes 252-255 of its first
//   sector are the tracks, the sectors per track (18, or 36 on two sides)
//   and the complements of both.
#pragma once

#include "cocofs/coco_sectors.h"

namespace vk {

bool os9_identification_fits(const SectorBuffer& sector, int image_sectors);
bool flex_information_record(const SectorBuffer& sector, int tracks);
bool dragon_dos_directory(const SectorBuffer& sector, int tracks);

// Reads the three sectors of the diskette of disk and tells
// whether one of them is another system's. A diskette failure ends the
// operation as a BIOS error " while reading file".
bool other_file_system_on_diskette(const CocoDisk& disk = coco_disk());

}  // namespace vk
